// Navigation for the web build: the game's nav layer (platform/nav/web) calls these, and they
// drive the navigation module (Recast, Detour and the crowd compiled on their own, loaded by the
// page as Module.navModule before the game starts). Objects live in tables and travel as numbers.
mergeInto(LibraryManager.library, {
  $navState: { meshes: [null], crowds: [null] },

  $navVec: function (ptr) {
    return [HEAPF32[ptr >> 2], HEAPF32[(ptr >> 2) + 1], HEAPF32[(ptr >> 2) + 2]];
  },

  $navFailed: function (status) {
    return (status & 0x80000000) !== 0;
  },

  ridgeline_nav_bake_tile__deps: ['malloc'],
  ridgeline_nav_bake_tile: function (config, verts, nverts, tris, ntris, obstacles, nobstacles, bytesOut, sizeOut) {
    var R = Module.navModule;
    var c = HEAPF32.subarray(config >> 2, (config >> 2) + 24);
    var cfg = {
      cs: c[0], ch: c[1], slope: c[2], walkableHeight: c[3] | 0, walkableClimb: c[4] | 0,
      walkableRadius: c[5] | 0, maxEdgeLen: c[6] | 0, maxError: c[7], minRegionArea: c[8] | 0,
      mergeRegionArea: c[9] | 0, nvp: c[10] | 0, detailSampleDist: c[11], detailSampleMaxError: c[12],
      bmin: [c[13], c[14], c[15]], bmax: [c[16], c[17], c[18]], width: c[19] | 0, height: c[20] | 0,
      agentHeight: c[21], agentRadius: c[22], maxClimb: c[23],
    };
    var rc = new R.Recast();
    var ctx = new R.rcContext();
    var vs = new R.FloatArray();
    vs.copy(Array.from(HEAPF32.subarray(verts >> 2, (verts >> 2) + nverts * 3)), nverts * 3);
    var ts = new R.IntArray();
    ts.copy(Array.from(HEAP32.subarray(tris >> 2, (tris >> 2) + ntris * 3)), ntris * 3);
    var areas = new R.UnsignedCharArray();
    areas.copy(new Array(ntris).fill(0), ntris);
    var solid = rc.allocHeightfield();
    var chf = rc.allocCompactHeightfield();
    var cset = rc.allocContourSet();
    var pmesh = rc.allocPolyMesh();
    var dmesh = rc.allocPolyMeshDetail();
    var free = function () {
      rc.freeHeightfield(solid);
      rc.freeCompactHeightfield(chf);
      rc.freeContourSet(cset);
      rc.freePolyMesh(pmesh);
      rc.freePolyMeshDetail(dmesh);
      [vs, ts, areas].forEach(function (a) {
        a.free();
        R.destroy(a);
      });
      R.destroy(ctx);
      R.destroy(rc);
    };
    var fail = function (code) {
      free();
      return code;
    };

    rc.markWalkableTriangles(ctx, cfg.slope, vs, nverts, ts, ntris, areas);
    if (!rc.createHeightfield(ctx, solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rc.rasterizeTriangles(ctx, vs, nverts, ts, areas, ntris, solid, cfg.walkableClimb)) return fail(-1);
    rc.filterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, solid);
    rc.filterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, solid);
    rc.filterWalkableLowHeightSpans(ctx, cfg.walkableHeight, solid);
    if (!rc.buildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, solid, chf)) return fail(-2);

    // Obstacles clear the ground under them that lacks an agent's height of headroom.
    var headroom = cfg.walkableHeight * cfg.ch;
    var at = obstacles >> 2;
    for (var o = 0; o < nobstacles; ++o) {
      var n = HEAPF32[at] | 0;
      var ymin = HEAPF32[at + 1];
      var ymax = HEAPF32[at + 2];
      var outline = new R.FloatArray();
      outline.copy(Array.from(HEAPF32.subarray(at + 3, at + 3 + n * 3)), n * 3);
      rc.markConvexPolyArea(ctx, outline, n, ymin - headroom, ymax, rc.NULL_AREA, chf);
      outline.free();
      R.destroy(outline);
      at += 3 + n * 3;
    }
    if (!rc.erodeWalkableArea(ctx, cfg.walkableRadius, chf)) return fail(-3);
    if (!rc.buildDistanceField(ctx, chf) ||
        !rc.buildRegions(ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rc.buildContours(ctx, chf, cfg.maxError, cfg.maxEdgeLen, cset, R.RC_CONTOUR_TESS_WALL_EDGES) ||
        !rc.buildPolyMesh(ctx, cset, cfg.nvp, pmesh) ||
        !rc.buildPolyMeshDetail(ctx, pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, dmesh)) {
      return fail(-4);
    }
    var npolys = pmesh.get_npolys();
    for (var i = 0; i < npolys; ++i) {
      if (pmesh.get_areas(i) === rc.WALKABLE_AREA) pmesh.set_flags(i, 1);
    }
    if (npolys === 0) return fail(-5);

    var params = new R.dtNavMeshCreateParams();
    var builder = new R.DetourNavMeshBuilder();
    builder.setPolyMeshCreateParams(params, pmesh);
    builder.setPolyMeshDetailCreateParams(params, dmesh);
    params.set_walkableHeight(cfg.agentHeight);
    params.set_walkableRadius(cfg.agentRadius);
    params.set_walkableClimb(cfg.maxClimb);
    params.set_cs(cfg.cs);
    params.set_ch(cfg.ch);
    params.set_buildBvTree(true);
    var created = builder.createNavMeshData(params);
    R.destroy(params);
    R.destroy(builder);
    if (!created.get_success()) return fail(-6);
    // The tile's bytes move into the game's memory.
    var data = created.get_navMeshData();
    var size = data.get_size();
    var tile = _malloc(size);
    HEAPU8.set(R.HEAPU8.subarray(data.getDataPointer(), data.getDataPointer() + size), tile);
    data.free();
    R.destroy(created);
    free();
    HEAP32[bytesOut >> 2] = tile;
    HEAP32[sizeOut >> 2] = size;
    return 0;
  },

  ridgeline_nav_load_tile__deps: ['$navState', '$navFailed'],
  ridgeline_nav_load_tile: function (tile, size, polygonsOut) {
    var R = Module.navModule;
    // Detour keeps (and frees) the bytes it is given.
    var data = new R.UnsignedCharArray();
    data.resize(size);
    R.HEAPU8.set(HEAPU8.subarray(tile, tile + size), data.getDataPointer());
    var navMesh = new R.NavMesh();
    if (!navMesh.initSolo(data)) {
      navMesh.destroy();
      return -1;
    }
    var query = new R.NavMeshQuery();
    if (navFailed(query.init(navMesh, 2048))) {
      query.destroy();
      navMesh.destroy();
      return -2;
    }
    var filter = new R.dtQueryFilter();
    filter.setIncludeFlags(1);
    filter.setExcludeFlags(0);
    var loaded = navMesh.getTile(0);
    var header = loaded && loaded.get_header();
    HEAP32[polygonsOut >> 2] = header ? header.get_polyCount() : 0;
    navState.meshes.push({ navMesh: navMesh, query: query, filter: filter, data: data });
    return navState.meshes.length - 1;
  },

  ridgeline_nav_free_mesh__deps: ['$navState'],
  ridgeline_nav_free_mesh: function (mesh) {
    var m = navState.meshes[mesh];
    if (!m) return;
    Module.navModule.destroy(m.filter);
    m.query.destroy();
    m.navMesh.destroy();
    navState.meshes[mesh] = null;
  },

  ridgeline_nav_nearest__deps: ['$navState', '$navVec', '$navFailed'],
  ridgeline_nav_nearest: function (mesh, p, extents, out) {
    var R = Module.navModule;
    var m = navState.meshes[mesh];
    var ref = new R.UnsignedIntRef();
    var point = new R.Vec3();
    var over = new R.BoolRef();
    var status = m.query.findNearestPoly(navVec(p), navVec(extents), m.filter, ref, point, over);
    var found = navFailed(status) ? 0 : ref.get_value() >>> 0;
    if (found) {
      HEAPF32[out >> 2] = point.get_x();
      HEAPF32[(out >> 2) + 1] = point.get_y();
      HEAPF32[(out >> 2) + 2] = point.get_z();
    }
    R.destroy(ref);
    R.destroy(point);
    R.destroy(over);
    return found;
  },

  ridgeline_nav_path__deps: ['$navState', '$navVec'],
  ridgeline_nav_path: function (mesh, startRef, endRef, start, end, corners, maxCorners) {
    var R = Module.navModule;
    var m = navState.meshes[mesh];
    var polys = new R.UnsignedIntArray();
    polys.resize(maxCorners);
    var a = navVec(start);
    var b = navVec(end);
    m.query.findPath(startRef, endRef, a, b, m.filter, polys, maxCorners);
    var count = 0;
    var polyCount = polys.get_size();
    if (polyCount > 0) {
      var last = b;
      if (polys.get(polyCount - 1) >>> 0 !== endRef >>> 0) {
        var closest = new R.Vec3();
        var over = new R.BoolRef();
        m.query.closestPointOnPoly(polys.get(polyCount - 1), b, closest, over);
        last = [closest.get_x(), closest.get_y(), closest.get_z()];
        R.destroy(closest);
        R.destroy(over);
      }
      var path = new R.FloatArray();
      path.resize(maxCorners * 3);
      var flags = new R.UnsignedCharArray();
      flags.resize(maxCorners);
      var refs = new R.UnsignedIntArray();
      refs.resize(maxCorners);
      var countRef = new R.IntRef();
      m.query.findStraightPath(a, last, polys, path, flags, refs, countRef, maxCorners, 0);
      count = countRef.get_value();
      for (var i = 0; i < count * 3; ++i) HEAPF32[(corners >> 2) + i] = path.get(i);
      [path, flags, refs].forEach(function (x) {
        x.free();
        R.destroy(x);
      });
      R.destroy(countRef);
    }
    polys.free();
    R.destroy(polys);
    return count;
  },

  $navAgentParams: function (ptr) {
    var R = Module.navModule;
    var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 9);
    var p = new R.dtCrowdAgentParams();
    p.set_radius(f[0]);
    p.set_height(f[1]);
    p.set_maxAcceleration(f[2]);
    p.set_maxSpeed(f[3]);
    p.set_collisionQueryRange(f[4]);
    p.set_pathOptimizationRange(f[5]);
    p.set_separationWeight(f[6]);
    p.set_updateFlags(f[7] | 0);
    p.set_obstacleAvoidanceType(f[8] | 0);
    p.set_queryFilterType(0);
    return p;
  },

  ridgeline_crowd_new__deps: ['$navState'],
  ridgeline_crowd_new: function (mesh, maxAgents, maxRadius) {
    var R = Module.navModule;
    var m = navState.meshes[mesh];
    var crowd = new R.dtCrowd();
    if (!crowd.init(maxAgents, maxRadius, m.navMesh.getNavMesh())) {
      R.destroy(crowd);
      return 0;
    }
    crowd.getEditableFilter(0).setIncludeFlags(m.filter.getIncludeFlags());
    navState.crowds.push(crowd);
    return navState.crowds.length - 1;
  },

  ridgeline_crowd_free__deps: ['$navState'],
  ridgeline_crowd_free: function (crowd) {
    if (navState.crowds[crowd]) Module.navModule.destroy(navState.crowds[crowd]);
    navState.crowds[crowd] = null;
  },

  ridgeline_crowd_add__deps: ['$navState', '$navVec', '$navAgentParams'],
  ridgeline_crowd_add: function (crowd, position, params) {
    var p = navAgentParams(params);
    var i = navState.crowds[crowd].addAgent(navVec(position), p);
    Module.navModule.destroy(p);
    return i;
  },

  ridgeline_crowd_remove__deps: ['$navState'],
  ridgeline_crowd_remove: function (crowd, agent) {
    navState.crowds[crowd].removeAgent(agent);
  },

  ridgeline_crowd_set_params__deps: ['$navState', '$navAgentParams'],
  ridgeline_crowd_set_params: function (crowd, agent, params) {
    var p = navAgentParams(params);
    navState.crowds[crowd].updateAgentParameters(agent, p);
    Module.navModule.destroy(p);
  },

  ridgeline_crowd_request_target__deps: ['$navState', '$navVec'],
  ridgeline_crowd_request_target: function (crowd, agent, ref, position) {
    return navState.crowds[crowd].requestMoveTarget(agent, ref, navVec(position)) ? 1 : 0;
  },

  ridgeline_crowd_reset_target__deps: ['$navState'],
  ridgeline_crowd_reset_target: function (crowd, agent) {
    navState.crowds[crowd].resetMoveTarget(agent);
  },

  $navHalt: function (a) {
    for (var k = 0; k < 3; ++k) {
      a.set_vel(k, 0);
      a.set_nvel(k, 0);
      a.set_dvel(k, 0);
    }
    a.set_desiredSpeed(0);
  },

  ridgeline_crowd_halt__deps: ['$navState', '$navHalt'],
  ridgeline_crowd_halt: function (crowd, agent) {
    navHalt(navState.crowds[crowd].getEditableAgent(agent));
  },

  ridgeline_crowd_place__deps: ['$navState', '$navVec'],
  ridgeline_crowd_place: function (crowd, agent, ref, position) {
    var a = navState.crowds[crowd].getEditableAgent(agent);
    var at = navVec(position);
    a.get_corridor().reset(ref, at);
    a.get_boundary().reset();
    // The bindings have no setter for the partial-path flag: it is the agent's third byte.
    Module.navModule.HEAPU8[a.ptr + 2] = 0;
    a.set_topologyOptTime(0);
    a.set_targetReplanTime(0);
    a.set_nneis(0);
    a.set_ncorners(0);
    for (var k = 0; k < 3; ++k) a.set_npos(k, at[k]);
    a.set_state(1);
  },

  ridgeline_crowd_set_active__deps: ['$navState'],
  ridgeline_crowd_set_active: function (crowd, agent, active) {
    navState.crowds[crowd].getEditableAgent(agent).set_active(active !== 0);
  },

  ridgeline_crowd_update__deps: ['$navState'],
  ridgeline_crowd_update: function (crowd, dt) {
    navState.crowds[crowd].update(dt, null);
  },

  ridgeline_crowd_agent__deps: ['$navState'],
  ridgeline_crowd_agent: function (crowd, agent, out, maxCorners) {
    var c = navState.crowds[crowd];
    if (agent >= c.getAgentCount()) return 0;
    var a = c.getAgent(agent);
    if (!a.get_active()) return 0;
    var o = out >> 2;
    HEAPF32[o] = a.get_state();
    HEAPF32[o + 1] = a.get_targetState();
    HEAPF32[o + 2] = Module.navModule.HEAPU8[a.ptr + 2];
    for (var k = 0; k < 3; ++k) {
      HEAPF32[o + 3 + k] = a.get_npos(k);
      HEAPF32[o + 6 + k] = a.get_vel(k);
      HEAPF32[o + 9 + k] = a.get_targetPos(k);
    }
    HEAPU32[o + 12] = a.get_targetRef() >>> 0;
    var n = Math.min(a.get_ncorners(), maxCorners);
    HEAPF32[o + 13] = n;
    HEAPF32[o + 14] = n > 0 ? a.get_cornerFlags(n - 1) : 0;
    for (var i = 0; i < n * 3; ++i) HEAPF32[o + 15 + i] = a.get_cornerVerts(i);
    return 1;
  },
});
