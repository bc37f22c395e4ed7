// The Detour objects behind a NavMesh. Internal to platform/nav: only its sources include this.
#pragma once

#include <memory>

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

    // The mesh point nearest to p inside the box p ± halfExtents; 0 when there is none.
    dtPolyRef nearest(const float* p, const float* halfExtents, float* out) const;
};

}  // namespace platform
