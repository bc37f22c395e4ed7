// Collects bake input; boxes become triangles here so the baker sees one triangle soup.
#include "platform/nav/NavGeometry.h"

#include <array>

namespace platform {

int NavGeometry::addVertex(Vec3 v) {
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3 - 1);
}

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    triangles_.insert(triangles_.end(), {addVertex(a), addVertex(b), addVertex(c)});
}

void NavGeometry::addGroundBox(const Pose& pose, Vec3 h) {
    std::array<Vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        c[i] = pose.position + pose.rotation * local;
    }
    // Each face as two triangles whose (b - a) x (c - a) points out of the box.
    constexpr int faces[6][4] = {
        {2, 6, 7, 3},  // +y
        {0, 1, 5, 4},  // -y
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    for (const auto& f : faces) {
        addTriangle(c[f[0]], c[f[1]], c[f[2]]);
        addTriangle(c[f[0]], c[f[2]], c[f[3]]);
    }
}

void NavGeometry::addObstacle(const Pose& pose, Vec3 halfExtents) {
    obstacles_.push_back({pose, halfExtents});
}

}  // namespace platform
