// Closed-form ray and distance tests for boxes, spheres and capsules. Exact, no collision margins,
// and cheap enough to run per broad-phase candidate of every query.
#include "platform/physics/ShapeTests.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace platform {
namespace {

constexpr float kParallel = 1e-8f;

Vec3 axisVector(int axis) {
    Vec3 v{0.f};
    v[std::clamp(axis, 0, 2)] = 1.f;
    return v;
}

struct Segment {
    Vec3 a;
    Vec3 b;
};

Segment capsuleSegment(const CollisionShape& s, const Pose& pose) {
    const Vec3 half = pose.rotation * axisVector(s.axis) * s.halfSegment;
    return {pose.position - half, pose.position + half};
}

Vec3 closestOnSegment(const Segment& seg, Vec3 p) {
    const Vec3 ab = seg.b - seg.a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0.f) return seg.a;
    const float t = std::clamp(glm::dot(p - seg.a, ab) / len2, 0.f, 1.f);
    return seg.a + ab * t;
}

// Entry distance of a ray into a sphere whose inside does not hold the origin, or -1.
float sphereEntry(Vec3 center, float r, Vec3 o, Vec3 d) {
    const Vec3 oc = o - center;
    const float b = glm::dot(oc, d);
    const float c = glm::dot(oc, oc) - r * r;
    const float disc = b * b - c;
    if (disc < 0.f) return -1.f;
    return -b - std::sqrt(disc);
}

std::optional<ShapeRayHit> rayBox(const CollisionShape& s, const Pose& pose, Vec3 o,
                                  Vec3 d, float maxDistance) {
    const Quat inv = glm::conjugate(pose.rotation);
    const Vec3 lo = inv * (o - pose.position);
    const Vec3 ld = inv * d;
    const Vec3 h = s.halfExtents;
    if (std::abs(lo.x) <= h.x && std::abs(lo.y) <= h.y && std::abs(lo.z) <= h.z) return {};

    float tNear = -INFINITY;
    float tFar = INFINITY;
    int entryAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ld[i]) < kParallel) {
            if (std::abs(lo[i]) > h[i]) return {};
            continue;
        }
        float t1 = (-h[i] - lo[i]) / ld[i];
        float t2 = (h[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            entryAxis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return {};
    }
    if (entryAxis < 0 || tNear < 0.f || tNear > maxDistance) return {};
    Vec3 n{0.f};
    n[entryAxis] = ld[entryAxis] > 0.f ? -1.f : 1.f;
    return ShapeRayHit{tNear, pose.rotation * n};
}

std::optional<ShapeRayHit> raySphere(const CollisionShape& s, const Pose& pose, Vec3 o,
                                     Vec3 d, float maxDistance) {
    const Vec3 oc = o - pose.position;
    if (glm::dot(oc, oc) <= s.radius * s.radius) return {};
    const float t = sphereEntry(pose.position, s.radius, o, d);
    if (t < 0.f || t > maxDistance) return {};
    return ShapeRayHit{t, glm::normalize(o + d * t - pose.position)};
}

// Entry into the side of the capsule's cylinder, or -1 when the ray enters elsewhere.
float cylinderSideEntry(const Segment& seg, float r, Vec3 o, Vec3 d) {
    const Vec3 ba = seg.b - seg.a;
    const Vec3 oa = o - seg.a;
    const float baba = glm::dot(ba, ba);
    const float bard = glm::dot(ba, d);
    const float baoa = glm::dot(ba, oa);
    const float qa = baba - bard * bard;
    if (baba <= 0.f || qa < kParallel * baba) return -1.f;
    const float qb = baba * glm::dot(d, oa) - baoa * bard;
    const float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
    const float disc = qb * qb - qa * qc;
    if (disc < 0.f) return -1.f;
    const float t = (-qb - std::sqrt(disc)) / qa;
    const float y = baoa + t * bard;
    return (y > 0.f && y < baba) ? t : -1.f;
}

std::optional<ShapeRayHit> rayCapsule(const CollisionShape& s, const Pose& pose, Vec3 o,
                                      Vec3 d, float maxDistance) {
    const Segment seg = capsuleSegment(s, pose);
    const Vec3 q = closestOnSegment(seg, o);
    if (glm::dot(o - q, o - q) <= s.radius * s.radius) return {};
    // The capsule is the union of the cylinder and two spheres; the origin is outside all three,
    // so the first entry into any of them is the entry into the capsule.
    float best = INFINITY;
    for (const float t : {cylinderSideEntry(seg, s.radius, o, d), sphereEntry(seg.a, s.radius, o, d),
                          sphereEntry(seg.b, s.radius, o, d)}) {
        if (t >= 0.f && t < best) best = t;
    }
    if (best > maxDistance) return {};
    const Vec3 p = o + d * best;
    const Vec3 axisPoint = closestOnSegment(seg, p);
    return ShapeRayHit{best, glm::normalize(p - axisPoint)};
}

}  // namespace

std::optional<ShapeRayHit> raycastShape(const CollisionShape& shape, const Pose& pose,
                                        Vec3 origin, Vec3 dir, float maxDistance) {
    switch (shape.kind) {
        case ShapeKind::Box: return rayBox(shape, pose, origin, dir, maxDistance);
        case ShapeKind::Sphere: return raySphere(shape, pose, origin, dir, maxDistance);
        case ShapeKind::Capsule: return rayCapsule(shape, pose, origin, dir, maxDistance);
    }
    return {};
}

Vec3 closestPointOnShape(const CollisionShape& shape, const Pose& pose, Vec3 p) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            const Vec3 local = glm::conjugate(pose.rotation) * (p - pose.position);
            const Vec3 clamped = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
            return pose.position + pose.rotation * clamped;
        }
        case ShapeKind::Sphere: {
            const Vec3 v = p - pose.position;
            const float len = glm::length(v);
            return len <= shape.radius ? p : pose.position + v * (shape.radius / len);
        }
        case ShapeKind::Capsule: {
            const Vec3 q = closestOnSegment(capsuleSegment(shape, pose), p);
            const Vec3 v = p - q;
            const float len = glm::length(v);
            return len <= shape.radius ? p : q + v * (shape.radius / len);
        }
    }
    return p;
}

bool sphereTouchesShape(const CollisionShape& shape, const Pose& pose, Vec3 center,
                        float radius) {
    const Vec3 v = closestPointOnShape(shape, pose, center) - center;
    return glm::dot(v, v) <= radius * radius;
}

Aabb shapeBounds(const CollisionShape& shape, const Pose& pose) {
    Vec3 extent{shape.radius};
    if (shape.kind == ShapeKind::Box) {
        const glm::mat3 r = glm::mat3_cast(pose.rotation);
        for (int i = 0; i < 3; ++i) {
            extent[i] = std::abs(r[0][i]) * shape.halfExtents.x +
                        std::abs(r[1][i]) * shape.halfExtents.y +
                        std::abs(r[2][i]) * shape.halfExtents.z;
        }
    } else if (shape.kind == ShapeKind::Capsule) {
        const Vec3 axis = pose.rotation * axisVector(shape.axis);
        extent = glm::abs(axis) * shape.halfSegment + Vec3{shape.radius};
    }
    return {pose.position - extent, pose.position + extent};
}

}  // namespace platform
