// Environment: the scene's light and air. One directional sun (shining along the object's
// forward), ambient light from the sky and the ground, linear distance fog and the sky gradient behind everything. The first
// live one counts; with none the renderer uses these defaults, the game's palette.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"

namespace platform {

struct EnvironmentSettings {
    Color sunColor{1.0f, 0.95f, 0.86f, 1};
    float sunIntensity = 1.0f;
    Color ambient{0.50f, 0.55f, 0.64f, 1};
    Color skyTop{0.25f, 0.47f, 0.76f, 1};
    Color skyHorizon{0.80f, 0.87f, 0.90f, 1};
    Color ground{0.55f, 0.51f, 0.45f, 1};  // the sky's colour below the horizon
    float fogStart = 30;
    float fogEnd = 160;  // fog colour is the horizon's
};

// Ambient light as a hemisphere: what a face turned straight up gets (the ambient colour tinted
// by the sky) and what a face turned straight down gets (dimmer, tinted by the ground); faces in
// between blend the two.
struct HemisphereAmbient {
    Color sky;
    Color ground;
};
HemisphereAmbient hemisphereAmbient(const EnvironmentSettings& env);

class Environment : public Component, public EnvironmentSettings {
public:
    const EnvironmentSettings& settings() const { return *this; }

    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<Environment>& f) {
        f.field("sunColor", &Environment::sunColor);
        f.field("sunIntensity", &Environment::sunIntensity);
        f.field("ambient", &Environment::ambient);
        f.field("skyTop", &Environment::skyTop);
        f.field("skyHorizon", &Environment::skyHorizon);
        f.field("ground", &Environment::ground);
        f.field("fogStart", &Environment::fogStart);
        f.field("fogEnd", &Environment::fogEnd);
    }
};

}  // namespace platform
