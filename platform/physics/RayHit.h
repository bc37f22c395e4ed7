// The nearest hit of a ray cast.
#pragma once

#include "platform/math/Math.h"

namespace platform {

class Collider;

struct RayHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};   // of the surface, facing the ray
    float distance = 0; // from the ray's origin
    Collider* collider = nullptr;  // stays valid at least until the end of the frame
};

}  // namespace platform
