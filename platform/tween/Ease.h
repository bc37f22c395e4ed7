// Easing curves for tweens: map the elapsed fraction 0..1 to the progress 0..1.
#pragma once

namespace platform {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine };

// What a tween uses unless told otherwise: quick start, gentle landing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at fraction t (clamped to 0..1); every curve gives 0 at 0 and exactly 1 at 1.
float applyEase(Ease ease, float t);

}  // namespace platform
