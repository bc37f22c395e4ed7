// A baked navigation mesh with its path queries. Move-only owner of the Detour mesh and query
// objects; empty until a bake fills it (see NavMeshBaker).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavBakeSettings.h"

namespace platform {

class NavMesh {
public:
    struct Impl;  // defined in NavMeshImpl.h, which only platform/nav sources include

    NavMesh();
    explicit NavMesh(std::unique_ptr<Impl> impl);
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    bool empty() const;
    int polygonCount() const;
    const NavBakeSettings& settings() const;

    // The point of the mesh nearest to `p` within the box p ± reach, on the ground's surface.
    std::optional<Vec3> nearestPoint(Vec3 p, Vec3 reach) const;
    // Corners of the shortest path between the mesh points nearest to `from` and `to`, both
    // included; empty when either is off the mesh. A path to an unreachable island ends at the
    // nearest reachable point.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;

    // How far the mesh surface sits above the ground it was baked from; subtracted from every
    // point handed out so that agents stand on the ground itself.
    float surfaceLift() const;

    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
