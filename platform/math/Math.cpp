// Rotation helpers on glm with the game's conventions.
#include "platform/math/Math.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

// The constructor takes w first, so this is w = 1 with a zero vector part.
Quat identityRotation() { return Quat{1, 0, 0, 0}; }

Quat angleAxis(float degrees, Vec3 axis) {
    const float len = glm::length(axis);
    // An axis this short has no usable direction, and dividing by its length could give NaN that
    // spreads into every later rotation.
    if (len < 1e-12f) return identityRotation();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat euler(Vec3 d) {
    // The rightmost factor acts first. eulerAngles() takes apart exactly this product, so the
    // order must change in both or in neither.
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

Vec3 eulerAngles(Quat q) {
    // Decompose R = Ry * Rx * Rz. With m = rotation matrix (column-major in glm):
    // forward (third column) = (cos x sin y, -sin x, cos x cos y).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can carry the sine a hair past 1, where asin gives NaN. The first index is the
    // column, so m[2][1] is the -sin x of the forward vector.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // 0.9999 is a pitch of about 89.2 degrees. Beyond it cos x is nearly 0, and both atan2 calls
    // would work on little more than rounding noise.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        z = 0;
        // With z = 0 the first column is (cos y, 0, -sin y), which still gives the yaw when the
        // forward column no longer does.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {repeatAngle(glm::degrees(x)), repeatAngle(glm::degrees(y)), repeatAngle(glm::degrees(z))};
}

float angleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. For turns 90 degrees apart the dot
    // is cos 45 = 0.707, and doubling the 45 gives 90 back.
    const float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    if (dot > 0.999999f) return 0;
    return 2.0f * glm::degrees(std::acos(std::min(dot, 1.0f)));
}

Quat slerpClamped(Quat from, Quat to, float t) {
    t = clamp01(t);
    // Negating one end keeps the rotation but brings both into the same half of the sphere, so the
    // blend takes the shorter arc.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(glm::slerp(from, to, t));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-9f) return identityRotation();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: any right axis perpendicular to forward will do.
        r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
    }
    r = glm::normalize(r);
    // Forward cross right gives up in these axes (z cross x = y). Swapping the operands would flip
    // the up vector and make the matrix a mirror image, which no quaternion can hold.
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return identityRotation();
    const Vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d > 0.999999f) return identityRotation();
    if (d < -0.999999f) {
        // For opposite directions any perpendicular axis serves for the half turn. Crossing with
        // kRight fails when `a` lies along x, so kUp steps in there.
        Vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::normalize(glm::rotation(a, b));
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
    const Vec3 delta = target - current;
    const float dist = glm::length(delta);
    // The second test matters for a negative maxStep, where equal points would otherwise lead to a
    // division by zero.
    if (dist <= maxStep || dist < 1e-9f) return target;
    return current + delta / dist * maxStep;
}

float moveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

Vec3 forwardOf(Quat q) { return q * kForward; }
Vec3 rightOf(Quat q) { return q * kRight; }
Vec3 upOf(Quat q) { return q * kUp; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float repeatAngle(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above; this brings it
    // back to 0 and keeps the range half open.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace platform
