// The windowed frame loop: opens the window, then polls events, steps the engine (which draws
// in its Render phase) and presents, paced to the target frame rate, until the window closes.
// With a screenshot in the config it steps fixed frames of the configured frame time instead,
// writes the first frame at or past the requested time and stops.
#pragma once

#include "platform/render/RenderConfig.h"

namespace platform {

class Engine;

// The process exit status: 0 after a close or a written screenshot, 2 (with one line on stderr)
// when the window, the font or the screenshot fails or a scene load fails on the way.
int runWindowed(Engine& engine, const RenderConfig& config);

}  // namespace platform
