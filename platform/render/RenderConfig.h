// How the window opens: its size, and an optional screenshot of the frame at a simulated time.
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Time.h"
#include "platform/render/FontLocator.h"

namespace platform {

struct RenderConfig {
    int width = 540;   // window size in pixels (portrait by default)
    int height = 960;
    bool resizable = true;
    // The widest picture (width / height) the game draws: a wider window shows it centred
    // between bars instead of stretching the portrait layout.
    float widestAspect = 9.0f / 16.0f;
    // The 3D view at this fraction of the picture's size (kMinRenderScale..1); with
    // autoRenderScale the frame times move it from there (RenderScaleGovernor).
    float renderScale = 1;
    bool autoRenderScale = false;
    bool vsync = true;    // wait for the display's refresh on present (screenshot runs never do)
    int msaaSamples = 4;  // 0 turns multisampling off; falls back to 0 when the driver refuses
    // Render without any display server (SDL's offscreen driver on EGL). A screenshot run turns
    // it on by itself when no display is there.
    bool offscreen = false;
    std::optional<std::filesystem::path> screenshot;  // write this PNG ...
    double screenshotAt = 0;                          // ... of the first frame at or past this time
    std::string fontPattern{kChineseFontPattern};
    std::string title = "Ridgeline";
};

// The part of a `width` x `height` drawable that a picture no wider than `widestAspect` fills:
// all of it, or a centred column of that aspect with bars either side.
inline Screen letterbox(int width, int height, float widestAspect) {
    Screen s{width, height, 0, 0};
    if (height > 0 && widestAspect > 0 && static_cast<float>(width) > static_cast<float>(height) * widestAspect + 0.5f) {
        s.width = std::max(1, static_cast<int>(static_cast<float>(height) * widestAspect + 0.5f));
        s.left = (width - s.width) / 2;
    }
    return s;
}

}  // namespace platform
