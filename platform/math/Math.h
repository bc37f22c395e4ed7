// Vectors, rotations and the world's conventions: +x right, +y up, +z forward (left-handed),
// angles in degrees. Euler (x, y, z) applies roll about z, then pitch about x, then yaw about y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kForward{0, 0, 1};

Quat identityRotation();
// Rotation by `degrees` about `axis`; positive turns follow the world's handedness (a positive
// turn about +y turns +z towards +x, about +x turns +z downwards).
Quat angleAxis(float degrees, Vec3 axis);
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
// Euler angles in degrees, each in [0, 360), such that euler(eulerAngles(q)) == q.
Vec3 eulerAngles(Quat q);

// 0 when |dot| > 0.999999, else 2 * acos(min(|dot|, 1)) in degrees.
float angleBetween(Quat a, Quat b);
// Shortest-path spherical interpolation, fraction clamped to 0..1.
Quat slerpClamped(Quat from, Quat to, float t);
// Rotation whose forward axis points along `forward` with `up` as near as possible to up.
// A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// Shortest rotation that turns direction `from` into direction `to`.
Quat fromToRotation(Vec3 from, Vec3 to);
// Moves `current` towards `target` by at most `maxStep` (never past it).
Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep);
float moveTowards(float current, float target, float maxStep);

Vec3 forwardOf(Quat q);
Vec3 rightOf(Quat q);
Vec3 upOf(Quat q);

float clamp01(float v);
float repeatAngle(float degrees);  // into [0, 360)

}  // namespace platform
