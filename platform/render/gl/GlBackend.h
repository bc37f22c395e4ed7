// The window backend of the renderer: the GL ES 3 window, the font, the caches and the passes
// of a frame. Only the window side includes this.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/SunShadow.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/RenderTargets.h"
#include "platform/render/gl/SceneDrawer.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/gl/UiDrawer.h"

namespace platform {

class GlBackend final : public Renderer::Backend {
public:
    static std::unique_ptr<Renderer::Backend> open(const RenderConfig& config, Engine& engine, std::string* error);

    int width() const override { return window_->width(); }
    int height() const override { return window_->height(); }
    bool pollEvents(Engine& engine) override;
    bool active() const override { return shown_ && focused_; }
    void present() override { window_->swap(); }
    bool saveScreenshot(const std::filesystem::path& file, std::string* error) override;
    FrameStats drawFrame(Engine& engine, const Renderer& renderer) override;

private:
    GlBackend() = default;
    void drawWorld(Engine& engine, const Renderer& renderer, const SunShadow& shadow, FrameStats& stats);
    void drawWorldPanels(const Renderer& renderer, const gl::View& view);
    void drawCanvases(Engine& engine);

    // Declared in construction order: the window (and its context) outlives every GL object.
    std::unique_ptr<gl::GlWindow> window_;
    std::unique_ptr<TextRasterizer> text_;
    std::unique_ptr<gl::TextureCache> textures_;
    std::unique_ptr<gl::SceneDrawer> scene_;
    std::unique_ptr<gl::UiDrawer> ui_;
    gl::ViewTarget view_;
    bool targetFailed_ = false;  // said once
    // Shown and focused until the window says otherwise (a window that never hears of focus,
    // as under a bare X server, plays on).
    bool shown_ = true;
    bool focused_ = true;
};

}  // namespace platform
