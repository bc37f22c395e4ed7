// The layout arithmetic of UI rects, free of scene objects so it can be checked on its own.
//
// Conventions (all fractions measured from the parent's top-left corner, y down):
//   anchorMin, anchorMax  corners of the anchor box inside the parent rect, 0..1 each axis;
//                         equal anchors pin the element to one point of the parent.
//   pivot                 the element's own reference point, 0..1 of its size ((0,0) top-left).
//   size                  reference pixels added to the anchor box's size: with pinned anchors
//                         it is the element's size, with stretched anchors it grows (or, when
//                         negative, shrinks) the stretched box.
//   offset                reference pixels from the anchor reference point to the pivot,
//                         x right, y down.
// Reference pixels become screen pixels through the canvas scale.
#pragma once

#include "platform/math/Math.h"
#include "platform/ui/ScreenRect.h"

namespace platform {

struct RectPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 offset{0, 0};
};

// The element's screen rect inside `parent`, with reference pixels scaled by `scale`.
ScreenRect layoutRect(const ScreenRect& parent, const RectPlacement& placement, float scale);

// Screen pixels per reference pixel for a screen of width x height against the reference
// resolution. match 0 follows the width, 1 the height; values between blend the two
// geometrically, so 0.5 of a screen twice as wide and half as tall as the reference is 1.
float canvasScale(int width, int height, Vec2 reference, float match);

}  // namespace platform
