// UiRect: the layout of one UI element inside its parent's rect (see RectLayout.h for what each
// field means). Children nest by the transform parent chain; an object without a UiRect between
// two UI elements passes its parent's rect through unchanged. The element's 3D transform takes
// no part in the layout.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScreenRect.h"

namespace platform {

class Canvas;

class UiRect : public Component {
public:
    static constexpr bool kShapesUi = true;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 offset{0, 0};

    RectPlacement placement() const { return {anchorMin, anchorMax, pivot, size, offset}; }
    // The canvas this element belongs to (the nearest one above it), or nullptr.
    Canvas* canvas() const;
    // Screen pixels, top-left origin, y down; an element outside any canvas lays out against
    // the whole screen at scale 1.
    ScreenRect screenRect() const;

    static void describe(Fields<UiRect>& f) {
        f.field("anchorMin", &UiRect::anchorMin);
        f.field("anchorMax", &UiRect::anchorMax);
        f.field("pivot", &UiRect::pivot);
        f.field("size", &UiRect::size);
        f.field("offset", &UiRect::offset);
    }
};

}  // namespace platform
