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
    const std::string& glVersion() const { return version_; }

private:
    GlWindow() = default;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string version_;
};

}  // namespace platform::gl
