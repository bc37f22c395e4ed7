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

}  // namespace platform
