// PointLight: light from a point, falling off to nothing at `range` metres, added to the sun and
// the ambient light on the meshes around it. With `fadeSeconds` above 0 it is a flash: full at
// its start (its object's activation) and fading to dark over that time, then it goes out for
// good. The renderer uses the kMaxLights brightest live lights of a frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"

namespace platform {

class PointLight : public Component {
public:
    Color color{1, 0.75f, 0.4f, 1};
    float intensity = 2;
    float range = 8;          // metres
    float fadeSeconds = 0;    // 0: steady

    // The intensity now: `intensity`, faded by the age of a flash.
    float currentIntensity() const;

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    static void describe(Fields<PointLight>& f) {
        f.field("color", &PointLight::color);
        f.field("intensity", &PointLight::intensity);
        f.field("range", &PointLight::range);
        f.field("fadeSeconds", &PointLight::fadeSeconds);
    }

private:
    float age_ = 0;
};

}  // namespace platform
