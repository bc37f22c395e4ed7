// A pointer event in our own terms, translated from the window system's: a finger or the mouse
// went down, moved or went up, at a position in screen pixels (top-left origin, y down).
#pragma once

#include <cstdint>

#include "platform/math/Math.h"

namespace platform {

struct PointerEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, MouseDown, MouseMove, MouseUp };
    Kind kind = Kind::TouchDown;
    std::int64_t finger = 0;  // touches only: which finger
    Vec2 position{0, 0};
};

}  // namespace platform
