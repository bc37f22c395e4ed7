// Canvas: the root of a screen-space UI. Its rect is the whole screen; everything below it with
// a UiRect is laid out in reference pixels of a 1080 x 1920 portrait screen, scaled to the real
// screen. By default the scale follows the screen's width (match 0): a portrait phone's UI keeps
// its width and taller screens gain room at top and bottom, which anchored layouts absorb.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"
#include "platform/ui/ScreenRect.h"

namespace platform {

class Canvas : public Component {
public:
    static constexpr bool kShapesUi = true;
    Vec2 referenceResolution{1080, 1920};
    float match = 0;     // 0 follows the width, 1 the height, between blends (see canvasScale)
    int sortOrder = 0;   // canvases with a higher order draw on top; equal orders keep creation order

    // Screen pixels per reference pixel at the engine's current screen size.
    float scale() const;
    ScreenRect screenRect() const;
    // Registration order with the UI system, for stable draw order among equal sort orders.
    std::uint64_t serial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<Canvas>& f) {
        f.field("referenceResolution", &Canvas::referenceResolution);
        f.field("match", &Canvas::match);
        f.field("sortOrder", &Canvas::sortOrder);
    }

private:
    friend class UiSystem;
    std::uint64_t serial_ = 0;
};

}  // namespace platform
