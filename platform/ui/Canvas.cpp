// Canvas: screen rect, scale and registration with the UI system.
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

namespace platform {

// Reads the screen size on each call, so a resize shows at once. With match 0, a width of 540
// against a reference of 1080 gives 0.5.
float Canvas::scale() const {
    const Screen& s = engine().screen();
    return canvasScale(s.width, s.height, referenceResolution, match);
}

ScreenRect Canvas::screenRect() const {
    const Screen& s = engine().screen();
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Canvas::onEnable() { engine().service<UiSystem>().addCanvas(*this); }

// Mirrors onEnable, so registration follows the enabled state.
void Canvas::onDisable() { engine().service<UiSystem>().removeCanvas(*this); }

RIDGELINE_COMPONENT(Canvas)

}  // namespace platform
