// The Recast pipeline: rasterise the ground, cut out obstacles, erode by the agent radius,
// partition, trace contours, build polygons and detail, and hand the result to Detour.
#include "platform/nav/NavMeshBaker.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <memory>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/nav/NavBakeInput.h"
#include "platform/nav/NavTileCheck.h"
#include "platform/nav/NavMeshImpl.h"

namespace platform {
namespace {

// Turns marked ground and obstacle boxes into one Detour tile, and turns such a tile into a
// NavMesh that can be queried. Baking runs the Pipeline's steps in a fixed order, rasterise,
// carve, partition and toTile, each working on what the one before left in the shared members. A
// step that fails sets `problem` and ends the bake. Loading is separate, so a tile can be kept and
// loaded later, but it needs the settings of its bake again because the surface lift is derived
// from them. The flag below marks walkable polygons at bake time and selects them at load time.
constexpr unsigned short kWalkableFlag = 1;
// At a cell size of 0.25 m this allows a square of 1024 m by 1024 m.
constexpr int kMaxGridCells = 4096 * 4096;

// Recast's objects come from its own allocator, so each has to go back through its matching free
// function rather than delete.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Grid-cell versions of the settings, as Recast wants them.
rcConfig makeConfig(const NavBakeSettings& s, const float* bmin, const float* bmax) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so the grid never grants an agent more
    // than the settings do. With the defaults, height is 1.8 / 0.02 = 90 cells, climb is 0.4 /
    // 0.02 = 20, and radius is 0.4 / 0.25 = 1.6, which becomes 2 cells or 0.5 m.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.maxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12.f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Region areas count cells: at 0.25 m, 64 cells are 4 square metres and 400 cells are 25.
    // Isolated regions below the first are dropped, and regions below the second are merged into
    // neighbours where possible.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = 6.f * c.cs;
    c.detailSampleMaxError = c.ch;
    rcVcopy(c.bmin, bmin);
    rcVcopy(c.bmax, bmax);
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return c;
}

struct Pipeline {
    rcContext ctx{false};
    rcConfig cfg{};
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid{rcAllocHeightfield()};
    std::unique_ptr<rcCompactHeightfield, FreeCompact> compact{rcAllocCompactHeightfield()};
    std::unique_ptr<rcContourSet, FreeContours> contours{rcAllocContourSet()};
    std::unique_ptr<rcPolyMesh, FreePolyMesh> polys{rcAllocPolyMesh()};
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail{rcAllocPolyMeshDetail()};

    bool rasterise(const NavGeometry& g, std::string& problem) {
        const int nv = static_cast<int>(g.vertices().size() / 3);
        const int nt = static_cast<int>(g.triangles().size() / 3);
        // Triangles start out unwalkable, and the marking call changes only those whose upward
        // side is flat enough. The others are still rasterised, so walls and undersides block the
        // space they fill.
        std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices().data(), nv,
                                g.triangles().data(), nt, areas.data());
        if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
            !rcRasterizeTriangles(&ctx, g.vertices().data(), nv, g.triangles().data(), areas.data(), nt,
                                  *solid, cfg.walkableClimb)) {
            problem = "could not rasterise the ground";
            return false;
        }
        // This filter makes low steps walkable again, so it runs first; run later, it could
        // restore spans that the ledge and headroom filters had cleared.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        return true;
    }

    // Obstacles clear the ground under them that lacks an agent's height of headroom, then
    // erosion keeps the agent radius away from their edges as from any wall.
    bool carve(const NavGeometry& g, std::string& problem) {
        if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
            problem = "could not build the compact heightfield";
            return false;
        }
        // Reaching down by the headroom also clears floors beneath a hanging box. With 1.8 m, a
        // box from 1.0 to 2.0 clears ground between -0.8 and 2.0, including a floor at 0, while
        // one whose underside is at 2.0 leaves that floor walkable.
        const float headroom = static_cast<float>(cfg.walkableHeight) * cfg.ch;
        for (const NavObstacleBox& box : g.obstacles()) {
            float ymin = 0;
            float ymax = 0;
            const std::vector<float> outline = obstacleFootprint(box, ymin, ymax);
            // Fewer than three corners enclose no area, so there is nothing to cut.
            if (outline.size() < 9) continue;
            rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3),
                                 ymin - headroom, ymax, RC_NULL_AREA, *compact);
        }
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) {
            problem = "could not erode the walkable area";
            return false;
        }
        return true;
    }

    bool partition(std::string& problem) {
        // Each call reads the result of the one before, and the chain stops at the first failure.
        // An area with no polygons still passes here; bakeNavTile reports that case.
        if (!rcBuildDistanceField(&ctx, *compact) ||
            !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
            !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
            !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) ||
            !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                   cfg.detailSampleMaxError, *detail)) {
            problem = "could not build polygons from the walkable area";
            return false;
        }
        for (int i = 0; i < polys->npolys; ++i) {
            // Polygons come out with no flags, and the query filter would reject them without this
            // one.
            if (polys->areas[i] == RC_WALKABLE_AREA) polys->flags[i] = kWalkableFlag;
        }
        return true;
    }

    // The baked tile as Detour stores it, ready to load or to keep.
    bool toTile(const NavBakeSettings& s, NavTile& tile, std::string& problem) {
        dtNavMeshCreateParams p{};
        p.verts = polys->verts;
        p.vertCount = polys->nverts;
        p.polys = polys->polys;
        p.polyAreas = polys->areas;
        p.polyFlags = polys->flags;
        p.polyCount = polys->npolys;
        p.nvp = polys->nvp;
        p.detailMeshes = detail->meshes;
        p.detailVerts = detail->verts;
        p.detailVertsCount = detail->nverts;
        p.detailTris = detail->tris;
        p.detailTriCount = detail->ntris;
        // Detour takes these in metres, unlike the cell counts in the config.
        p.walkableHeight = s.agentHeight;
        p.walkableRadius = s.agentRadius;
        p.walkableClimb = s.maxClimb;
        rcVcopy(p.bmin, polys->bmin);
        rcVcopy(p.bmax, polys->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&p, &data, &size)) {
            problem = "the walkable area is too large or too detailed for one navigation tile";
            return false;
        }
        // The buffer belongs to Detour's allocator, so the bytes are copied out and it is released
        // with dtFree.
        tile.assign(data, data + size);
        dtFree(data);
        return true;
    }
};

}  // namespace

bool bakeNavTile(const NavGeometry& geometry, const NavBakeSettings& settings, NavTile& tile,
                 std::string& problem) {
    tile.clear();
    // Also wipes any earlier message, so `problem` is empty after a successful bake.
    problem = checkBakeSettings(settings);
    if (!problem.empty()) return false;
    if (geometry.empty()) {
        problem = "no walkable ground is marked";
        return false;
    }
    float bmin[3];
    float bmax[3];
    // The bounds come from the ground alone, since obstacles only cut and never extend the grid.
    // Computing them reads the first vertex, hence the check for empty geometry above.
    rcCalcBounds(geometry.vertices().data(), static_cast<int>(geometry.vertices().size() / 3), bmin, bmax);
    bmin[1] -= settings.cellHeight;
    // Leaves room for an agent standing on the highest ground.
    bmax[1] += settings.agentHeight;
    Pipeline p;
    p.cfg = makeConfig(settings, bmin, bmax);
    // Widened before multiplying, because the product of two large int sizes could overflow.
    if (static_cast<long long>(p.cfg.width) * p.cfg.height > kMaxGridCells) {
        problem = "the ground is too large for the cell size";
        return false;
    }
    if (!p.rasterise(geometry, problem) || !p.carve(geometry, problem) || !p.partition(problem)) return false;
    if (p.polys->npolys == 0) {
        problem = "the marked ground has no walkable area (too small, too steep or all covered)";
        return false;
    }
    return p.toTile(settings, tile, problem);
}

// The tile check reads Detour's layout with sizes of its own.
static_assert(navtile::kMagic == DT_NAVMESH_MAGIC && navtile::kVersion == DT_NAVMESH_VERSION);
static_assert(navtile::kVertsPerPolygon == DT_VERTS_PER_POLYGON);
static_assert(navtile::kHeaderSize == sizeof(dtMeshHeader) && navtile::kPolySize == sizeof(dtPoly));
static_assert(navtile::kLinkSize == sizeof(dtLink) && navtile::kDetailMeshSize == sizeof(dtPolyDetail));
static_assert(navtile::kBvNodeSize == sizeof(dtBVNode) && navtile::kOffMeshSize == sizeof(dtOffMeshConnection));
// Equal sizes would not reveal two fields that had swapped places, so the offsets are pinned as
// well.
static_assert(offsetof(dtMeshHeader, polyCount) == 24 && offsetof(dtMeshHeader, bmin) == 72);
static_assert(offsetof(dtPoly, verts) == 4 && offsetof(dtPoly, vertCount) == 30 && offsetof(dtBVNode, i) == 12);
static_assert(offsetof(dtPolyDetail, vertCount) == 8);

NavMesh loadNavTile(const NavTile& tile, const NavBakeSettings& settings, std::string& problem) {
    const std::string bad = checkBakeSettings(settings);
    if (!bad.empty()) {
        problem = bad;
        return {};
    }
    // Detour keeps (and frees) the tile's bytes itself; it checks their header as it loads them.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data || tile.size() < sizeof(dtMeshHeader) || tile.size() > static_cast<std::size_t>(INT32_MAX)) {
        dtFree(data);
        problem = "the navigation tile is cut short";
        return {};
    }
    std::copy(tile.begin(), tile.end(), data);
    auto impl = std::make_unique<NavMesh::Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->mesh || !impl->query ||
        dtStatusFailed(impl->mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        // The mesh takes over the bytes only when init succeeds, so they are freed here on
        // failure. The later error returns must not free them, as the mesh's destructor does.
        dtFree(data);
        problem = "could not set up the navigation mesh";
        return {};
    }
    if (dtStatusFailed(impl->query->init(impl->mesh.get(), 2048))) {
        problem = "could not set up navigation queries";
        return {};
    }
    // The const reference matters: Detour's non-const getTile is private.
    const dtNavMesh& mesh = *impl->mesh;
    const dtMeshTile* loaded = mesh.getTile(0);
    impl->polygons = loaded && loaded->header ? loaded->header->polyCount : 0;
    if (impl->polygons == 0) {
        problem = "the navigation tile holds no walkable area";
        return {};
    }
    impl->filter.setIncludeFlags(kWalkableFlag);
    impl->filter.setExcludeFlags(0);
    impl->settings = settings;
    // Mesh heights lie between 0 and one step above the ground, so taking off half a step centres
    // the error. With a step of 0.02 the lift is 0.01, leaving points within 0.01 m of the ground.
    impl->lift = 0.5f * settings.cellHeight;
    return NavMesh(std::move(impl));
}

NavMesh bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings,
                    std::string& problem) {
    NavTile tile;
    if (!bakeNavTile(geometry, settings, tile, problem)) return {};
    return loadNavTile(tile, settings, problem);
}

}  // namespace platform
