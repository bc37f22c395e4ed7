// Slider: keeps its fill image in step with its value.
#include "platform/ui/Slider.h"

#include "platform/math/Math.h"

namespace platform {

float Slider::value() const { return clamp01(value_); }

void Slider::setValue(float v) {
    value_ = clamp01(v);
    showValue();
}

void Slider::onCreate() { showValue(); }

void Slider::showValue() const {
    if (Image* img = fill.get()) img->setFillAmount(value());
}

RIDGELINE_COMPONENT(Slider)

}  // namespace platform
