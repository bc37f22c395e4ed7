// Image: the clamped fill amount.
#include "platform/ui/Image.h"

#include "platform/math/Math.h"

namespace platform {

float Image::fillAmount() const { return clamp01(fillAmount_); }

void Image::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

RIDGELINE_COMPONENT(Image)

}  // namespace platform
