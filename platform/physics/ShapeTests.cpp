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

// Squared distance between the segments [p1, q1] and [p2, q2] (either may be a point).
float segmentDistance2(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    constexpr float kPoint = 1e-12f;
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.f;
    float t = 0.f;
    if (a <= kPoint && e <= kPoint) return glm::dot(r, r);
    if (a <= kPoint) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kPoint) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > 0.f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    const Vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(gap, gap);
}

// Squared distance from the segment [p, q] to the box [-h, h], all in the box's frame. When the
// segment misses the box, the nearest pair has an end of the segment or an edge of the box in it.
float segmentBoxDistance2(Vec3 p, Vec3 q, Vec3 h) {
    float enter = 0.f;
    float leave = 1.f;
    const Vec3 d = q - p;
    bool crosses = true;
    for (int i = 0; i < 3 && crosses; ++i) {
        if (d[i] == 0.f) {
            crosses = std::abs(p[i]) <= h[i];
            continue;
        }
        float t1 = (-h[i] - p[i]) / d[i];
        float t2 = (h[i] - p[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        crosses = enter <= leave;
    }
    if (crosses) return 0.f;
    auto pointDistance2 = [&](Vec3 x) {
        const Vec3 v = x - glm::clamp(x, -h, h);
        return glm::dot(v, v);
    };
    float best = std::min(pointDistance2(p), pointDistance2(q));
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int w = (axis + 2) % 3;
        for (const float su : {-1.f, 1.f})
            for (const float sw : {-1.f, 1.f}) {
                Vec3 a{0.f};
                a[u] = su * h[u];
                a[w] = sw * h[w];
                Vec3 b = a;
                a[axis] = -h[axis];
                b[axis] = h[axis];
                best = std::min(best, segmentDistance2(p, q, a, b));
            }
    }
    return best;
}

// Whether the origin lies in c + s1 g1 + ... + sn gn with every |si| <= 1 (a zonotope: a box, a
// box stretched along its slide, or the difference of two of them). Its faces are spanned by
// pairs of generators, so their normals are the only separating axes to try.
bool zonotopeHoldsOrigin(Vec3 c, const Vec3* g, int n) {
    auto separates = [&](Vec3 axis) {
        float reach = 0.f;
        for (int k = 0; k < n; ++k) reach += std::abs(glm::dot(g[k], axis));
        return std::abs(glm::dot(c, axis)) > reach;
    };
    Vec3 first{0.f};
    bool flat = true;  // every generator in the plane of the first face normal
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const Vec3 axis = glm::cross(g[i], g[j]);
            const float len2 = glm::dot(axis, axis);
            if (len2 <= 1e-12f * glm::dot(g[i], g[i]) * glm::dot(g[j], g[j])) continue;
            if (separates(axis)) return false;
            if (first == Vec3{0.f}) {
                first = axis;
            } else if (flat) {
                const Vec3 across = glm::cross(first, axis);
                flat = glm::dot(across, across) <= 1e-12f * glm::dot(first, first) * len2;
            }
        }
    if (first == Vec3{0.f}) return false;  // no solid to be in: only boxes reach here
    if (flat) {
        for (int k = 0; k < n; ++k)
            if (glm::dot(g[k], g[k]) > 0.f && separates(glm::cross(first, g[k]))) return false;
    }
    return true;
}

// Every shape is a point, segment or box grown by a radius: this is that core.
struct Core {
    Vec3 center{0.f};
    Vec3 axes[3]{};  // half edges: 0 for a sphere, 1 for a capsule (centre to cap centre), 3 for a box
    int count = 0;
    float radius = 0.f;
};

Core coreOf(const CollisionShape& s, const Pose& pose) {
    Core k;
    k.center = pose.position;
    switch (s.kind) {
        case ShapeKind::Box:
            k.count = 3;
            for (int i = 0; i < 3; ++i) k.axes[i] = pose.rotation * axisVector(i) * s.halfExtents[i];
            break;
        case ShapeKind::Sphere: k.radius = s.radius; break;
        case ShapeKind::Capsule:
            k.count = 1;
            k.axes[0] = pose.rotation * axisVector(s.axis) * s.halfSegment;
            k.radius = s.radius;
            break;
    }
    return k;
}

// A round core (a sphere's or capsule's) as its segment.
Segment segmentOf(const Core& k) {
    const Vec3 half = k.count == 1 ? k.axes[0] : Vec3{0.f};
    return {k.center - half, k.center + half};
}

// A segment grown by `radius` (a capsule, or a sphere when the ends meet) against any shape.
bool segmentTouches(const Segment& seg, float radius, const CollisionShape& b, const Pose& pb) {
    if (b.kind == ShapeKind::Box) {
        const Quat inv = glm::conjugate(pb.rotation);
        const float d2 = segmentBoxDistance2(inv * (seg.a - pb.position), inv * (seg.b - pb.position),
                                             b.halfExtents);
        return d2 <= radius * radius;
    }
    const Core k = coreOf(b, pb);
    const Segment other = segmentOf(k);
    const float reach = radius + k.radius;
    return segmentDistance2(seg.a, seg.b, other.a, other.b) <= reach * reach;
}

bool boxesTouch(const Core& a, const Core& b, Vec3 slide) {
    Vec3 g[7];
    int n = 0;
    for (int i = 0; i < 3; ++i) g[n++] = a.axes[i];
    for (int i = 0; i < 3; ++i) g[n++] = b.axes[i];
    if (slide != Vec3{0.f}) g[n++] = slide * 0.5f;
    return zonotopeHoldsOrigin(b.center - (a.center + slide * 0.5f), g, n);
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

bool shapesTouch(const CollisionShape& a, const Pose& pa, const CollisionShape& b, const Pose& pb) {
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box)
        return boxesTouch(coreOf(a, pa), coreOf(b, pb), Vec3{0.f});
    if (a.kind == ShapeKind::Box) return shapesTouch(b, pb, a, pa);
    const Core k = coreOf(a, pa);
    return segmentTouches(segmentOf(k), k.radius, b, pb);
}

std::optional<bool> slideTouches(const CollisionShape& a, const Pose& from, const Pose& to,
                                 const CollisionShape& b, const Pose& pb) {
    // A sliding ball sweeps a capsule.
    if (a.kind == ShapeKind::Sphere) return segmentTouches({from.position, to.position}, a.radius, b, pb);
    if (a.kind != ShapeKind::Box || std::abs(glm::dot(from.rotation, to.rotation)) < 1.f - 1e-6f) return {};
    const Vec3 slide = to.position - from.position;
    if (b.kind == ShapeKind::Box) return boxesTouch(coreOf(a, from), coreOf(b, pb), slide);
    // Seen from the box, a ball slides the other way.
    if (b.kind == ShapeKind::Sphere) return segmentTouches({pb.position, pb.position - slide}, b.radius, a, from);
    return {};
}

float halfChord(const CollisionShape& shape, const Pose& pose, Vec3 dir) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            const Vec3 local = glm::abs(glm::conjugate(pose.rotation) * dir);
            float best = INFINITY;
            for (int i = 0; i < 3; ++i)
                if (local[i] > 0.f) best = std::min(best, shape.halfExtents[i] / local[i]);
            return best;
        }
        case ShapeKind::Sphere: return shape.radius;
        case ShapeKind::Capsule: {
            // Out through the cylinder wall, or else through a cap.
            const float c = std::min(1.f, std::abs(glm::dot(pose.rotation * axisVector(shape.axis), dir)));
            const float s = std::sqrt(1.f - c * c);
            const float len = shape.halfSegment;
            const float r = shape.radius;
            if (s > 0.f && r / s * c <= len) return r / s;
            return len * c + std::sqrt(std::max(0.f, r * r - len * len * s * s));
        }
    }
    return 0.f;
}

}  // namespace platform
