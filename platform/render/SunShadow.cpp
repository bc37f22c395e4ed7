// The sun's shadow box: the bounding sphere of the view's slice, in the sun's frame, snapped.
#include "platform/render/SunShadow.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The smallest sphere around a symmetric frustum slice has its centre on the view axis, where
// the near and far corners are equally far; past the far plane the far rectangle alone bounds it.
void sliceSphere(const ShadowView& v, float& centreDepth, float& radius) {
    const float n = std::max(v.nearClip, 1e-3f), f = std::max(v.distance, n + 1e-3f);
    const float t = std::tan(glm::radians(std::clamp(v.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float diag = t * std::sqrt(1 + v.aspect * v.aspect);  // half-diagonal per metre of depth
    const float an = n * diag, af = f * diag;
    centreDepth = std::clamp((f * f + af * af - n * n - an * an) / (2 * (f - n)), n, f);
    radius = std::sqrt((f - centreDepth) * (f - centreDepth) + af * af);
}

}  // namespace

SunShadow fitSunShadow(const ShadowView& view, Vec3 sunDir, int mapSize) {
    SunShadow s;
    float depth = 0, radius = 0;
    sliceSphere(view, depth, radius);
    // Rounded up to whole half metres: a resize of the window changes nothing most of the time.
    s.radius = std::ceil(radius * 2) / 2;
    s.distance = std::max(view.distance, view.nearClip);
    s.centre = Vec3(view.cameraWorld * glm::vec4(0, 0, depth, 1));
    s.texelSize = 2 * s.radius / static_cast<float>(std::max(mapSize, 1));

    const float len = glm::length(sunDir);
    const Vec3 fwd = len > 1e-6f ? sunDir / len : Vec3{0, -1, 0};
    const Vec3 up0 = std::abs(fwd.y) > 0.99f ? kForward : kUp;
    const Vec3 right = glm::normalize(glm::cross(up0, fwd));
    const Vec3 up = glm::cross(fwd, right);
    glm::mat4 rot(1);  // world to the sun's frame: rows right, up, forward
    for (int c = 0; c < 3; ++c) rot[c] = glm::vec4(right[c], up[c], fwd[c], 0);

    Vec3 c = Vec3(rot * glm::vec4(s.centre, 1));
    c.x = std::floor(c.x / s.texelSize) * s.texelSize;
    c.y = std::floor(c.y / s.texelSize) * s.texelSize;
    const float nearZ = c.z - s.radius - kShadowCasterReach, farZ = c.z + s.radius;
    glm::mat4 ortho(1);
    ortho[0][0] = 1 / s.radius;
    ortho[1][1] = 1 / s.radius;
    ortho[2][2] = 2 / (farZ - nearZ);
    ortho[3] = glm::vec4(-c.x / s.radius, -c.y / s.radius, -(farZ + nearZ) / (farZ - nearZ), 1);
    s.viewProj = ortho * rot;
    return s;
}

}  // namespace platform
