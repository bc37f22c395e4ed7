// Path queries on the Detour mesh, in our Vec3s and with the surface lift taken off.
#include "platform/nav/NavMesh.h"

#include <cmath>

#include "platform/nav/NavMeshImpl.h"

namespace platform {
namespace {

constexpr int kMaxPathPolys = 512;

}  // namespace

dtPolyRef NavMesh::Impl::nearest(const float* p, const float* halfExtents, float* out) const {
    dtPolyRef ref = 0;
    const dtStatus status = query->findNearestPoly(p, halfExtents, &filter, &ref, out);
    if (dtStatusFailed(status) || ref == 0) return 0;
    // Detour searches polygons whose bounds meet the box; the point itself must lie in it too.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(out[i] - p[i]) > halfExtents[i] + 1e-4f) return 0;
    }
    return ref;
}

NavMesh::NavMesh() = default;
NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::empty() const { return !impl_ || impl_->polygons == 0; }

int NavMesh::polygonCount() const { return impl_ ? impl_->polygons : 0; }

const NavBakeSettings& NavMesh::settings() const {
    static const NavBakeSettings defaults;
    return impl_ ? impl_->settings : defaults;
}

float NavMesh::surfaceLift() const { return impl_ ? impl_->lift : 0.f; }

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, Vec3 reach) const {
    if (empty()) return {};
    const float at[3] = {p.x, p.y + impl_->lift, p.z};
    const float extents[3] = {reach.x, reach.y, reach.z};
    float out[3];
    if (!impl_->nearest(at, extents, out)) return {};
    return Vec3{out[0], out[1] - impl_->lift, out[2]};
}

std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to) const {
    if (empty()) return {};
    const Impl& m = *impl_;
    const float extents[3] = {2.f, 4.f, 2.f};
    const float a[3] = {from.x, from.y + m.lift, from.z};
    const float b[3] = {to.x, to.y + m.lift, to.z};
    float start[3];
    float end[3];
    const dtPolyRef startRef = m.nearest(a, extents, start);
    const dtPolyRef endRef = m.nearest(b, extents, end);
    if (!startRef || !endRef) return {};

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    m.query->findPath(startRef, endRef, start, end, &m.filter, polys, &polyCount, kMaxPathPolys);
    if (polyCount == 0) return {};
    float last[3] = {end[0], end[1], end[2]};
    if (polys[polyCount - 1] != endRef) {
        m.query->closestPointOnPoly(polys[polyCount - 1], end, last, nullptr);
    }
    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    m.query->findStraightPath(start, last, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                              kMaxPathPolys);
    std::vector<Vec3> out;
    out.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        out.push_back({corners[i * 3], corners[i * 3 + 1] - m.lift, corners[i * 3 + 2]});
    }
    return out;
}

}  // namespace platform
