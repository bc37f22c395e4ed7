// Where the sun's shadow map lies: an orthographic box along the sun that covers the near part
// of the camera's view, fitted once per frame. The box is the bounding sphere of that part of the
// view, so turning the camera never resizes it, and its centre moves in whole texels of the map,
// so shadow edges do not crawl while the camera moves.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/math/Math.h"

namespace platform {

// The part of the view that shows shadows: from the camera's near plane out to `distance`.
struct ShadowView {
    glm::mat4 cameraWorld{1};  // the camera's transform (position and rotation), +z forward
    float fieldOfView = 60;    // vertical, degrees
    float aspect = 1;          // width / height
    float nearClip = 0.3f;
    float distance = 45;
};

struct SunShadow {
    glm::mat4 viewProj{1};  // world to the map's clip space: x, y, z in -1..1 inside the box
    float texelSize = 0;    // metres of the world one texel of the map covers
    float radius = 0;       // half the box's width
    Vec3 centre{0.f};       // the middle of the shadowed part of the view
    float distance = 0;     // from the camera: shadows fade out towards it
};

// How far in front of the shadowed part of the view (towards the sun) things still cast into it:
// a tower or a hill behind the camera's slice shades the ground inside it.
inline constexpr float kShadowCasterReach = 80;

// `sunDir` is the way the light travels (need not be unit); `mapSize` the map's side in texels.
SunShadow fitSunShadow(const ShadowView& view, Vec3 sunDir, int mapSize);

}  // namespace platform
