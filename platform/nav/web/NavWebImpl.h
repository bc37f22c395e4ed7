// The web's navigation: Recast, Detour and the crowd run in a module of their own beside the
// game's (web/nav-library.js reaches it); the game holds numbered handles to its objects.
// Internal to platform/nav/web.
#pragma once

#include "platform/nav/NavMesh.h"

extern "C" {
// Bakes from the grid numbers in `config` (see the baker), the ground and the obstacle outlines
// (per obstacle: point count, lowest and highest y, then x, 0, z per point). 0 with the tile's
// bytes (malloc'd, `size` of them), or the failed step as a negative number.
int ridgeline_nav_bake_tile(const float* config, const float* verts, int nverts, const int* tris, int ntris,
                            const float* obstacles, int nobstacles, unsigned char** bytes, int* size);
// A mesh handle > 0 for the tile's bytes with its polygon count, or the failed step as a
// negative number.
int ridgeline_nav_load_tile(const unsigned char* tile, int size, int* polygons);
void ridgeline_nav_free_mesh(int mesh);
// The nearest polygon (0 for none) and its point to `p` within p ± extents, as Detour finds it.
unsigned ridgeline_nav_nearest(int mesh, const float* p, const float* extents, float* out);
// Corners of the straight path between two snapped points; their count.
int ridgeline_nav_path(int mesh, unsigned startRef, unsigned endRef, const float* start, const float* end,
                       float* corners, int maxCorners);

int ridgeline_crowd_new(int mesh, int maxAgents, float maxRadius);
void ridgeline_crowd_free(int crowd);
// Params: radius, height, max acceleration, max speed, collision range, path range, separation,
// update flags, avoidance type. The agent's slot or -1.
int ridgeline_crowd_add(int crowd, const float* position, const float* params);
void ridgeline_crowd_remove(int crowd, int agent);
void ridgeline_crowd_set_params(int crowd, int agent, const float* params);
int ridgeline_crowd_request_target(int crowd, int agent, unsigned ref, const float* position);
void ridgeline_crowd_reset_target(int crowd, int agent);
// No velocity left.
void ridgeline_crowd_halt(int crowd, int agent);
// The fresh path state that adding the agent at the snapped point gives, in place.
void ridgeline_crowd_place(int crowd, int agent, unsigned ref, const float* position);
void ridgeline_crowd_set_active(int crowd, int agent, int active);
void ridgeline_crowd_update(int crowd, float dt);
// 0 for a slot not in use; else fills `out`: state, target state, partial path (0 or 1),
// position (3), velocity (3), target (3), the target's polygon (its 32 bits), corner count, the
// last corner's flags, then the corners (3 each, up to maxCorners).
int ridgeline_crowd_agent(int crowd, int agent, float* out, int maxCorners);
}

namespace platform {

struct NavMesh::Impl {
    int handle = 0;
    NavBakeSettings settings;
    int polygons = 0;
    float lift = 0;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (handle) ridgeline_nav_free_mesh(handle);
    }

    using PolyRef = unsigned;
    // The mesh point nearest to p inside the box p ± halfExtents; 0 when there is none.
    PolyRef nearest(const float* p, const float* halfExtents, float* out) const;
    // The module's nearest polygon to p among those whose bounds meet the box (the point may lie outside it).
    PolyRef findNearest(const float* p, const float* halfExtents, float* out) const;
    // The corners between two snapped points, with the lift taken off.
    std::vector<Vec3> straightPath(PolyRef startRef, PolyRef endRef, const float* start, const float* end) const;
};

}  // namespace platform
