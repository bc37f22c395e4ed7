// The Detour objects behind a NavMesh. Internal to platform/nav: only its sources include this.
#pragma once

#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/NavMesh.h"

namespace platform {

struct NavMesh::Impl {
    struct FreeMesh {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };

    std::unique_ptr<dtNavMesh, FreeMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    dtQueryFilter filter;
    NavBakeSettings settings;
    int polygons = 0;
    float lift = 0;

    using PolyRef = dtPolyRef;
    // The mesh point nearest to p inside the box p ± halfExtents; 0 when there is none.
    PolyRef nearest(const float* p, const float* halfExtents, float* out) const;
    // Detour's nearest polygon to p among those whose bounds meet the box (the point may lie outside it).
    PolyRef findNearest(const float* p, const float* halfExtents, float* out) const;
    // The corners between two snapped points, with the lift taken off.
    std::vector<Vec3> straightPath(PolyRef startRef, PolyRef endRef, const float* start, const float* end) const;
};

}  // namespace platform
