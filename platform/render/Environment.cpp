// Environment registers with the renderer while it is live; the hemisphere of its ambient light.
#include "platform/render/Environment.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

// How strongly the sky's and the ground's hue colour the ambient light, and how much dimmer the
// light from below is: enough to read which way a face turns, not enough to repaint a theme.
constexpr float kTintStrength = 0.4f;
constexpr float kGroundShare = 0.55f;

// A colour's hue at the brightness of white, each channel at most 1.5.
Color hueOf(Color c) {
    const float luma = std::max(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, 0.02f);
    const auto channel = [luma](float v) { return 1 + kTintStrength * (std::min(v / luma, 1.5f) - 1); };
    return {channel(c.r), channel(c.g), channel(c.b), 1};
}

Color times(Color a, Color b, float k) { return {a.r * b.r * k, a.g * b.g * k, a.b * b.b * k, 1}; }

}  // namespace

HemisphereAmbient hemisphereAmbient(const EnvironmentSettings& env) {
    const Color sky{(env.skyTop.r + env.skyHorizon.r) / 2, (env.skyTop.g + env.skyHorizon.g) / 2,
                    (env.skyTop.b + env.skyHorizon.b) / 2, 1};
    return {times(env.ambient, hueOf(sky), 1), times(env.ambient, hueOf(env.ground), kGroundShare)};
}

void Environment::onEnable() { engine().service<Renderer>().add(*this); }
void Environment::onDisable() { engine().service<Renderer>().remove(*this); }

RIDGELINE_COMPONENT(Environment)

}  // namespace platform
