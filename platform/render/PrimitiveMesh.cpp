// Builds the primitive meshes. Curved primitives are lathed from a profile with few segments and
// every quad of the lathe gets one normal: the facets are meant to show.
#include "platform/render/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr int kSegments = 12;

// Adds a triangle with the given outward normal, wound so that it is front-facing seen from
// that side in our left-handed world (cross(b - a, c - a) points against the normal).
void addTriangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    const Vec3 cr = glm::cross(b - a, c - a);
    if (glm::dot(cr, cr) < 1e-12f) return;
    if (glm::dot(cr, normal) > 0) std::swap(b, c);
    m.vertices.push_back({a, normal});
    m.vertices.push_back({b, normal});
    m.vertices.push_back({c, normal});
}

// A planar quad p0 p1 p2 p3 (in order around it) of a convex shape around the origin.
void addFacet(MeshData& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    Vec3 n = glm::cross(p2 - p0, p3 - p1);
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    n /= len;
    if (glm::dot(n, (p0 + p1 + p2 + p3) * 0.25f) < 0) n = -n;
    addTriangle(m, p0, p1, p2, n);
    addTriangle(m, p0, p2, p3, n);
}

// Turns a profile of (radius, height) points about the y axis.
MeshData lathe(const std::vector<Vec2>& profile) {
    MeshData m;
    const float step = 2.0f * std::numbers::pi_v<float> / kSegments;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 lo = profile[i], hi = profile[i + 1];
        for (int s = 0; s < kSegments; ++s) {
            const float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
            const Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
            addFacet(m, d0 * lo.x + Vec3{0, lo.y, 0}, d1 * lo.x + Vec3{0, lo.y, 0},
                     d1 * hi.x + Vec3{0, hi.y, 0}, d0 * hi.x + Vec3{0, hi.y, 0});
        }
    }
    return m;
}

// An arc of radius r around height `centre`, from latitude `from` to `to` (degrees, -90 is the
// bottom pole), in `steps` steps.
void appendArc(std::vector<Vec2>& profile, float r, float centre, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float deg = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float rad = glm::radians(deg);
        profile.push_back({r * std::cos(rad), centre + r * std::sin(rad)});
    }
}

MeshData box() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n{0, 0, 0};
            n[axis] = sign;
            const Vec3 u = axis == 0 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
            const Vec3 v = glm::cross(n, u);
            const Vec3 c = n * 0.5f;
            addFacet(m, c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
                     c - u * 0.5f + v * 0.5f);
        }
    }
    return m;
}

MeshData flatSquare(Vec3 u, Vec3 v, Vec3 normal, float size) {
    MeshData m;
    const float h = size * 0.5f;
    const Vec3 p0 = -u * h - v * h, p1 = u * h - v * h, p2 = u * h + v * h, p3 = -u * h + v * h;
    addTriangle(m, p0, p1, p2, normal);
    addTriangle(m, p0, p2, p3, normal);
    return m;
}

}  // namespace

MeshData generateMesh(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::Box:
            return box();
        case PrimitiveMesh::Sphere: {
            std::vector<Vec2> p;
            appendArc(p, 0.5f, 0.0f, -90, 90, 8);
            return lathe(p);
        }
        case PrimitiveMesh::Capsule: {
            std::vector<Vec2> p;
            appendArc(p, 0.5f, -0.5f, -90, 0, 3);
            appendArc(p, 0.5f, 0.5f, 0, 90, 3);
            return lathe(p);
        }
        case PrimitiveMesh::Cylinder:
            return lathe({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}});
        case PrimitiveMesh::Plane:
            return flatSquare({1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 10.0f);
        case PrimitiveMesh::Quad:
            return flatSquare({1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1.0f);
    }
    return {};
}

}  // namespace platform
