// PointLight registers with the renderer while it is live and fades when it is a flash.
#include "platform/render/PointLight.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace platform {

float PointLight::currentIntensity() const {
    if (fadeSeconds <= 0) return intensity;
    return intensity * std::max(0.0f, 1.0f - age_ / fadeSeconds);
}

void PointLight::onEnable() {
    age_ = 0;
    engine().service<Renderer>().add(*this);
}

void PointLight::onDisable() { engine().service<Renderer>().remove(*this); }

void PointLight::onUpdate() {
    if (fadeSeconds > 0) age_ += engine().time().dt;
}

RIDGELINE_COMPONENT(PointLight)

}  // namespace platform
