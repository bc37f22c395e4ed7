// The SDL window and its OpenGL ES 3.0 context, as one move-only owner. Render code only.
#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderConfig.h"

struct SDL_Window;

namespace platform::gl {

class GlWindow {
public:
    // Starts SDL's video, opens the window and makes its context current; nullptr with one
    // line in `error` when that fails.
    static std::unique_ptr<GlWindow> open(const RenderConfig& config, std::string* error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    // Drawable size in pixels.
    int width() const;
    int height() const;
    void swap();
    // True once the window was taken away under the game (destroyed from outside, as a forced
    // close from the window manager does): the run ends as after a close.
    bool lost() const;
    const std::string& glVersion() const { return version_; }

private:
    GlWindow() = default;
    bool videoStarted_ = false;
    void* xDisplay_ = nullptr;  // on X: the display, whose errors our handler takes
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string version_;
};

}  // namespace platform::gl
