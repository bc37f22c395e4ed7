// Plain descriptions of a collision shape and its world placement, free of any library type.
// Colliders fill these in; the collision world and the navigation baker read them.
#pragma once

#include "platform/math/Math.h"

namespace platform {

enum class ShapeKind { Box, Sphere, Capsule };

// Sizes are world sizes (the collider's scale already applied).
struct CollisionShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float halfSegment = 0.5f;     // capsule: half the length of the axis between the two cap centres
    int axis = 1;                 // capsule: 0 = x, 1 = y, 2 = z (local)

    static CollisionShape box(Vec3 half) { return {ShapeKind::Box, half, 0.f, 0.f, 1}; }
    static CollisionShape sphere(float r) { return {ShapeKind::Sphere, Vec3{r}, r, 0.f, 1}; }
    static CollisionShape capsule(float r, float halfSeg, int axis = 1) {
        return {ShapeKind::Capsule, Vec3{r}, r, halfSeg, axis};
    }
};

struct Pose {
    Vec3 position{0.f};
    Quat rotation = Quat{1, 0, 0, 0};
};

}  // namespace platform
