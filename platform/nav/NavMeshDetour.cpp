// The Detour side of the navigation mesh's queries: the nearest polygon and the straight path.
#include "platform/nav/NavMeshImpl.h"

namespace platform {
namespace {

// Bounds both the polygons of a route and its corners. A longer route is cut to its first 512
// polygons and handled like one to an unreachable goal.
constexpr int kMaxPathPolys = 512;

}  // namespace

// Success with nothing in the box leaves ref at 0, so callers see failure and no hit alike.
dtPolyRef NavMesh::Impl::findNearest(const float* p, const float* halfExtents, float* out) const {
    dtPolyRef ref = 0;
    const dtStatus status = query->findNearestPoly(p, halfExtents, &filter, &ref, out);
    return dtStatusFailed(status) ? 0 : ref;
}

std::vector<Vec3> NavMesh::Impl::straightPath(PolyRef startRef, PolyRef endRef, const float* start,
                                              const float* end) const {
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    query->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPathPolys);
    if (polyCount == 0) return {};
    float last[3] = {end[0], end[1], end[2]};
    // The route stops short of the goal. The end moves to the closest point on the last polygon
    // reached, because the straight path must end inside the corridor.
    if (polys[polyCount - 1] != endRef) {
        query->closestPointOnPoly(polys[polyCount - 1], end, last, nullptr);
    }
    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    query->findStraightPath(start, last, polys, polyCount, corners, nullptr, nullptr, &cornerCount, kMaxPathPolys);
    std::vector<Vec3> out;
    out.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) out.push_back({corners[i * 3], corners[i * 3 + 1] - lift, corners[i * 3 + 2]});
    return out;
}

}  // namespace platform
