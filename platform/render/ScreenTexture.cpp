// ScreenTexture's GUI pass: the texture's own size, centred like a crosshair.
#include "platform/render/ScreenTexture.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace platform {

// Looks up the texture's pixel size and queues it centred on the screen plus the offset, drawing
// nothing without a name or size; a 32 x 32 texture on a 540 x 960 screen lands at (254, 464).
void ScreenTexture::onGui() {
    if (texture.empty()) return;
    UiSystem& ui = engine().service<UiSystem>();
    const auto size = ui.textureSize(texture);
    if (!size) return;
    const float w = static_cast<float>(size->width), h = static_cast<float>(size->height);
    const float x = static_cast<float>(ui.screenWidth() / 2) - w * 0.5f + offset.x;
    const float y = static_cast<float>(ui.screenHeight() / 2) - h * 0.5f + offset.y;
    ui.drawTexture(ScreenRect{x, y, w, h}, texture);
}

RIDGELINE_COMPONENT(ScreenTexture)

}  // namespace platform
