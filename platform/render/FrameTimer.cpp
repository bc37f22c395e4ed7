// FrameTimer (WindowLoop.h), which the desktop loop and the web page's loop share.
#include <algorithm>

#include "platform/render/WindowLoop.h"

namespace platform {

float FrameTimer::next(double now) {
    const float dt = std::clamp(static_cast<float>(now - last_), kShortest, kLongest);
    last_ = now;
    return dt;
}

}  // namespace platform
