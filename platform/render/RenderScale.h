// The render scale: the 3D view is drawn at this fraction of the picture's size and stretched
// up to it, while the UI stays at full resolution. Fixed, or chosen as the game runs by
// RenderScaleGovernor from how long the frames take (the web page does this by default).
#pragma once

#include <optional>
#include <vector>

namespace platform {

inline constexpr float kMinRenderScale = 0.25f;
inline constexpr float kMaxRenderScale = 1.0f;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// Each side times `scale` (clamped to the range above), rounded, at least one pixel.
PixelSize scaledSize(int width, int height, float scale);

// Steps the scale down a rung when the median frame of the last second ran longer than
// kSlowFrame, and back up a rung after enough seconds at the full frame rate. A rung that proved
// too slow right after a step up is tried again only after twice as long as before, so a scene
// on the edge settles instead of swinging every few seconds.
class RenderScaleGovernor {
public:
    static constexpr float kSlowFrame = 0.020f;    // seconds: the median above this steps down
    static constexpr float kSmoothFrame = 0.0175f;  // at or below this a second counts as smooth
    static constexpr int kFirstHold = 3;            // smooth seconds before the first step up
    static constexpr int kLongestHold = 64;
    static constexpr float kRungs[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};

    explicit RenderScaleGovernor(float start = kMaxRenderScale);
    float scale() const { return kRungs[rung_]; }
    // One frame's wall time. Answers the new scale when this frame changes it.
    std::optional<float> frame(float seconds);
    // The median frame time of the last full second looked at (for the log line).
    float lastMedian() const { return lastMedian_; }

private:
    std::optional<float> judge(float median);

    int rung_ = 0;
    std::vector<float> window_;
    float windowTime_ = 0;
    int smoothSeconds_ = 0;
    int hold_ = kFirstHold;
    bool justSteppedUp_ = false;
    float lastMedian_ = 0;
};

}  // namespace platform
