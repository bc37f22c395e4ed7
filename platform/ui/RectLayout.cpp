// Rect layout arithmetic: anchor box, pivot and scale to screen pixels.
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

ScreenRect layoutRect(const ScreenRect& parent, const RectPlacement& s, float scale) {
    const Vec2 origin{parent.x, parent.y};
    const Vec2 extent{parent.w, parent.h};
    const Vec2 boxMin = origin + s.anchorMin * extent;
    const Vec2 boxMax = origin + s.anchorMax * extent;
    const Vec2 size = (boxMax - boxMin) + s.size * scale;
    // The pivot sits at its own fraction of the anchor box, moved by the offset.
    const Vec2 pivotAt = boxMin + (boxMax - boxMin) * s.pivot + s.offset * scale;
    const Vec2 topLeft = pivotAt - size * s.pivot;
    return {topLeft.x, topLeft.y, size.x, size.y};
}

float canvasScale(int width, int height, Vec2 reference, float match) {
    if (width <= 0 || height <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float byWidth = std::log2(static_cast<float>(width) / reference.x);
    const float byHeight = std::log2(static_cast<float>(height) / reference.y);
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

}  // namespace platform
