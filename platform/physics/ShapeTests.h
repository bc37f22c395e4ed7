// Exact ray and sphere tests against one placed shape: the narrow phase of the physics queries.
#pragma once

#include <optional>

#include "platform/physics/CollisionShape.h"

namespace platform {

struct ShapeRayHit {
    float distance = 0;
    Vec3 normal{0.f};
};

struct Aabb {
    Vec3 min{0.f};
    Vec3 max{0.f};
};

// A ray that starts inside (or on) the shape does not hit it: only entering surfaces count.
// `dir` must be unit length; hits beyond `maxDistance` are ignored.
std::optional<ShapeRayHit> raycastShape(const CollisionShape& shape, const Pose& pose,
                                        Vec3 origin, Vec3 dir, float maxDistance);

// The point of the shape nearest to `p` (p itself when p is inside).
Vec3 closestPointOnShape(const CollisionShape& shape, const Pose& pose, Vec3 p);

// True when the shape has a point within `radius` of `center` (touching counts).
bool sphereTouchesShape(const CollisionShape& shape, const Pose& pose, Vec3 center,
                        float radius);

Aabb shapeBounds(const CollisionShape& shape, const Pose& pose);

// True when the two shapes share a point (touching counts). Exact for every pair of kinds.
bool shapesTouch(const CollisionShape& a, const Pose& pa, const CollisionShape& b, const Pose& pb);

// Whether `a`, sliding from `from` to `to` without turning, touches the resting `b` anywhere on
// the way. No answer for the pairs without a closed form (a box sliding past a capsule, a sliding
// capsule) or when the two poses turn `a`: the caller sweeps those in general.
std::optional<bool> slideTouches(const CollisionShape& a, const Pose& from, const Pose& to,
                                 const CollisionShape& b, const Pose& pb);

// Half the length of the chord through the shape's centre along the unit direction `dir`.
float halfChord(const CollisionShape& shape, const Pose& pose, Vec3 dir);

}  // namespace platform
