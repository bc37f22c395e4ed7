// Path queries on the navigation mesh, in our Vec3s and with the surface lift taken off. The
// nearest polygon and the straight path come from the mesh's own side: Detour on the desktop,
// the navigation module in a web page.
#include "platform/nav/NavMesh.h"

#include <cmath>

#ifdef __EMSCRIPTEN__
#include "platform/nav/web/NavWebImpl.h"
#else
#include "platform/nav/NavMeshImpl.h"
#endif

namespace platform {

NavMesh::Impl::PolyRef NavMesh::Impl::nearest(const float* p, const float* halfExtents, float* out) const {
    const PolyRef ref = findNearest(p, halfExtents, out);
    if (ref == 0) return 0;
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
    const Impl::PolyRef startRef = m.nearest(a, extents, start);
    const Impl::PolyRef endRef = m.nearest(b, extents, end);
    if (!startRef || !endRef) return {};
    return m.straightPath(startRef, endRef, start, end);
}

}  // namespace platform
