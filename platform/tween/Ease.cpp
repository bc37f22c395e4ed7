// The easing curves.
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

#include "platform/math/Math.h"

namespace platform {

float applyEase(Ease ease, float t) {
    t = clamp01(t);
    if (t >= 1) return 1;  // land exactly, whatever rounding the curve does
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125, t = 0.75 gives 0.875, and both
        // formulas give 0.5 in the middle.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    }
    // Reached only by a value that is none of the enumerators, which then runs linearly.
    return t;
}

}  // namespace platform
