// How the window opens: its size, and an optional screenshot of the frame at a simulated time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/FontLocator.h"

namespace platform {

struct RenderConfig {
    int width = 540;   // window size in pixels (portrait by default)
    int height = 960;
    bool resizable = true;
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

}  // namespace platform
