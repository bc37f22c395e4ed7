// The window side: what only a run with a window uses (the GL ES window and its drawing, the
// font, SDL sound and pointer input). The desktop program keeps it in a module of its own,
// opened at the first need, so that a headless start maps none of those libraries; tests,
// benchmarks and the web page have it linked in.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace platform {

class AudioBackend;
class InputBackend;
class Log;
struct RenderConfig;
struct Screen;

struct WindowSide {
    // The window with its GL ES 3 context and font; null with one line in `error`.
    std::unique_ptr<Renderer::Backend> (*openRenderer)(const RenderConfig& config, Engine& engine, std::string* error);
    // The sound device (or SDL's dummy driver); null, after one log line, when none opens.
    std::unique_ptr<AudioBackend> (*openAudio)(const Log& log);
    // The window's pointer events as the engine's input, in the pixels of `screen`.
    std::unique_ptr<InputBackend> (*makeInput)(const Screen& screen);
};

// The window side, opened on the first call; null, with one line in `error`, when it cannot be.
const WindowSide* windowSide(std::string* error);
// The window side hands itself over as it is linked in or opened.
void provideWindowSide(const WindowSide& side);
// Opens the module that provides the window side; false with one line in `error`.
bool openWindowModule(std::string& error);

}  // namespace platform
