// The render scale's sizes and the rule that moves it.
#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace platform {

// Sizes the 3D view and decides when its scale moves. frame() gathers frame times until they add
// up to a second and passes their median to judge(), which moves at most one rung; a higher rung
// index is a smaller scale.
PixelSize scaledSize(int width, int height, float scale) {
    const float s = std::clamp(std::isfinite(scale) ? scale : kMaxRenderScale, kMinRenderScale, kMaxRenderScale);
    const auto side = [s](int n) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(n) * s))); };
    return {side(width), side(height)};
}

// A start of 0.9 takes 0.85, while 0.3 stays on the last rung, 0.5.
RenderScaleGovernor::RenderScaleGovernor(float start) {
    // The highest rung not above the start.
    const int rungs = static_cast<int>(std::size(kRungs));
    while (rung_ + 1 < rungs && kRungs[rung_] > start + 1e-4f) ++rung_;
}

std::optional<float> RenderScaleGovernor::frame(float seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0) || !std::isfinite(seconds)) return std::nullopt;
    window_.push_back(seconds);
    windowTime_ += seconds;
    if (windowTime_ < 1.0f) return std::nullopt;
    const auto mid = window_.begin() + static_cast<std::ptrdiff_t>(window_.size() / 2);
    // Reorders the window, which is harmless as it is cleared next.
    std::nth_element(window_.begin(), mid, window_.end());
    const float median = *mid;
    window_.clear();
    windowTime_ = 0;
    return judge(median);
}

std::optional<float> RenderScaleGovernor::judge(float median) {
    lastMedian_ = median;
    const bool probed = std::exchange(justSteppedUp_, false);
    const int lowest = static_cast<int>(std::size(kRungs)) - 1;
    if (median > kSlowFrame) {
        smoothSeconds_ = 0;
        // Failed step-ups stretch the wait from 3 to 6, 12, 24, 48 and then 64 smooth seconds.
        if (probed) hold_ = std::min(hold_ * 2, kLongestHold);
        if (rung_ == lowest) return std::nullopt;
        return kRungs[++rung_];
    }
    if (median > kSmoothFrame || rung_ == 0) {
        smoothSeconds_ = 0;
        return std::nullopt;
    }
    if (++smoothSeconds_ < hold_) return std::nullopt;
    smoothSeconds_ = 0;
    justSteppedUp_ = true;
    return kRungs[--rung_];
}

}  // namespace platform
