// ScreenTexture: draws a texture file during the GUI pass, unscaled and centred on the screen
// (plus an offset in pixels), through the UI system's immediate-mode texture draw.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"

namespace platform {

class ScreenTexture : public Component {
public:
    std::string texture;  // "sprites/crosshair" is assets/sprites/crosshair.png
    Vec2 offset{0, 0};    // pixels, x right, y down

    void onGui() override;

    static void describe(Fields<ScreenTexture>& f) {
        f.field("texture", &ScreenTexture::texture);
        f.field("offset", &ScreenTexture::offset);
    }
};

}  // namespace platform
