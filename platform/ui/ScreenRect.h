// A rectangle on the screen in pixels: origin top-left, x right, y down (the pointer's frame).
#pragma once

#include "platform/math/Math.h"

namespace platform {

struct ScreenRect {
    float x = 0, y = 0;  // top-left corner
    float w = 0, h = 0;

    float right() const { return x + w; }
    float bottom() const { return y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Half-open on the far edges, so two rects that share an edge never both contain a point.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace platform
