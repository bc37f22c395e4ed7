// One frame on the GL backend: the world through the main camera, the world panels, then the
// canvases and the GUI pass's texture draws in screen pixels.
#include "platform/render/gl/GlBackend.h"

#include <SDL.h>

#include <stdexcept>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"
#include "platform/render/WorldPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// Implements the renderer's window backend: opening it, reading window events, drawing a frame and
// reading that frame back. A frame runs in a fixed order: shadow map, 3D view, an optional upscale
// into the window, then canvases at the picture's full size. The 3D view goes to a smaller target
// when a render scale is in force, otherwise straight into the picture's rectangle. GL state such
// as scissor, depth mask and bound framebuffer carries over between these steps, so moving one can
// change the next. World panels and canvases share one UI drawer, each setting its own projection
// first.
constexpr float kPanelTextPixelsPerUnit = 3.0f;
// Metres from the camera that shadows reach: the fight's ground, not the far scenery.
constexpr float kShadowDistance = 35.0f;

gl::View viewOf(const Camera& cam, int w, int h) {
    gl::View v;
    v.view = cam.viewMatrix();
    // The sizes are the picture's, not the window's, and a height of 0 counts as 1 so the aspect
    // never divides by zero.
    v.projection = cam.projectionMatrix(static_cast<float>(w) / static_cast<float>(std::max(h, 1)));
    v.viewProj = v.projection * v.view;
    v.position = cam.transform().position();
    v.right = cam.transform().right();
    v.up = cam.transform().up();
    return v;
}

// The part of the camera's view that shows shadows: out to kShadowDistance, or its far plane.
ShadowView shadowViewOf(const Camera& cam, int w, int h) {
    ShadowView v;
    // Built from position and rotation alone: fitSunShadow moves a depth in metres along this
    // matrix's z, and an object scale would stretch it.
    v.cameraWorld = glm::translate(glm::mat4(1), cam.transform().position()) * glm::mat4_cast(cam.transform().rotation());
    v.fieldOfView = cam.fieldOfView;
    v.aspect = static_cast<float>(w) / static_cast<float>(std::max(h, 1));
    v.nearClip = cam.nearClip;
    // A far plane at 20 gives 20, one at 500 gives 35.
    v.distance = std::min(kShadowDistance, cam.farClip);
    return v;
}

}  // namespace

// Each step needs the ones before it: the rasterizer needs the font, and the drawers need the
// window's GL context. Any early return destroys what was built so far through `b`, so the caller
// gets a complete backend or null.
std::unique_ptr<Renderer::Backend> GlBackend::open(const RenderConfig& config, Engine& engine, std::string* error) {
    // The font first: without Chinese glyphs the game's labels would be boxes, so refuse early.
    const auto font = locateFont(config.fontPattern, U'\u4E2D', error);
    if (!font) return nullptr;
    std::unique_ptr<GlBackend> b(new GlBackend());
    b->text_ = TextRasterizer::open(*font, error);
    if (!b->text_) return nullptr;
    b->window_ = gl::GlWindow::open(config, error);
    if (!b->window_) return nullptr;
    // Turns a std::runtime_error from these constructors into the null-and-error result the steps
    // above give; other exception types pass through. The logging callback holds `engine` by
    // reference, so the engine must outlive its use.
    try {
        b->textures_ = std::make_unique<gl::TextureCache>(*b->text_, engine.config().assetsDir,
                                                          [&engine](std::string_view line) { engine.log().line(line); });
        b->scene_ = std::make_unique<gl::SceneDrawer>();
        b->ui_ = std::make_unique<gl::UiDrawer>(*b->textures_);
    } catch (const std::runtime_error& e) {
        if (error) *error = std::string("renderer: ") + e.what() + " (GL " + b->window_->glVersion() + ")";
        return nullptr;
    }
    return b;
}

bool GlBackend::pollEvents(Engine& /*engine*/) {
    bool quit = window_->lost();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) quit = true;
        // A click or touch in the window is the player back, even where nothing hands the
        // focus back (no window manager).
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) focused_ = true;
        // SDL_Event is a union, so `e.window` may be read only for window events.
        if (e.type != SDL_WINDOWEVENT) continue;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: quit = true; break;
            // SDL reports changes, not states, so shown_ and focused_ keep their values from one
            // call to the next.
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED: shown_ = false; break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: shown_ = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
            default: break;
        }
    }
    // Asked again because the window may have been lost while the events were being handled.
    return quit || window_->lost();
}

bool GlBackend::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    const int w = width(), h = height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glFinish();
    // Makes the rows fit the 4 * w * h buffer whatever alignment was set before: with 8, a row of
    // 3 pixels would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the framebuffer left bound by drawFrame, bottom row first, so it must run before
    // present() swaps the buffers.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return writePng(file, w, h, pixels, true, error);
}

FrameStats GlBackend::drawFrame(Engine& engine, const Renderer& renderer) {
    FrameStats stats;
    const EnvironmentSettings& env = renderer.environment();
    const Screen& area = engine.screen();
    // With a window 1080 high and a picture at top 100, height 800, this is 180.
    const int bottom = height() - area.top - area.height;  // GL counts rows from the bottom
    const Camera* cam = renderer.mainCamera();
    // Without a camera nothing of the world is collected or drawn; the frame is the clear colour
    // and the canvases.
    const std::vector<MeshDraw> meshes = cam ? renderer.collectMeshDraws() : std::vector<MeshDraw>{};
    const std::vector<ModelDraw> models = cam ? renderer.collectModelDraws() : std::vector<ModelDraw>{};
    glDisable(GL_SCISSOR_TEST);
    SunShadow shadow;
    if (cam) {
        // The lists go in before the shadow and surface passes that draw from them, and live until
        // this function returns, past drawWorld.
        scene_->beginFrame(meshes, models);
        shadow = fitSunShadow(shadowViewOf(*cam, area.width, area.height), renderer.sunDirection(), gl::kShadowMapSize);
        scene_->drawShadows(shadow);
    }
    // The 3D view into the scaled target, or straight into the picture's part of the window.
    const PixelSize scaled = scaledSize(area.width, area.height, renderer.renderScale());
    bool offscreen = scaled.width != area.width || scaled.height != area.height;
    // A failed target falls back to full size for this frame. It is tried again on the next one,
    // but logged once.
    if (offscreen && !view_.begin(scaled)) {
        offscreen = false;
        if (!targetFailed_) engine.log().line("render scale: the driver cannot draw a scaled view; drawing at full size");
        targetFailed_ = true;
    }
    if (!offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width(), height());
        glDepthMask(GL_TRUE);
        if (area.width != width() || area.height != height()) {  // the bars, then the picture in its part
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // glClear ignores the viewport, so without the scissor the sky clear below would paint
            // over the bars. It stays on until the end of the frame.
            glEnable(GL_SCISSOR_TEST);
            glScissor(area.left, bottom, area.width, area.height);
        }
        glViewport(area.left, bottom, area.width, area.height);
    }
    // glClear obeys the depth mask; with writes off, the last frame's depth would remain.
    glDepthMask(GL_TRUE);
    glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) drawWorld(engine, renderer, shadow, stats);
    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width(), height());
        if (area.width != width() || area.height != height()) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glViewport(area.left, bottom, area.width, area.height);
        // Upscaling comes before the canvases, so the UI keeps full resolution at any render
        // scale.
        scene_->drawUpscaled(view_.color());
    }
    // World panels have already drawn through ui_; resetting here keeps them out of uiQuads and
    // textRuns.
    ui_->resetCounts();
    drawCanvases(engine);
    stats.uiQuads = ui_->quads();
    stats.textRuns = ui_->textRuns();
    // Reports the scale really used, so 1 after a fallback.
    stats.renderScale = offscreen ? renderer.renderScale() : 1.0f;
    textures_->endFrame();
    glDisable(GL_SCISSOR_TEST);
    return stats;
}

// Needs a main camera, which drawFrame checks before calling. The aspect comes from the unscaled
// picture, so rounding of the scaled target does not distort the view.
void GlBackend::drawWorld(Engine& engine, const Renderer& renderer, const SunShadow& shadow, FrameStats& stats) {
    const gl::View view = viewOf(*renderer.mainCamera(), engine.screen().width, engine.screen().height);
    const EnvironmentSettings& env = renderer.environment();
    const Vec3 sun = renderer.sunDirection();
    scene_->drawSky(view, env, sun);
    const std::vector<LightDraw> lights = renderer.collectLights();
    stats.lights = static_cast<int>(lights.size());
    stats.meshes = scene_->drawSurfaces(view, env, sun, shadow, lights);
    stats.models = scene_->modelsDrawn();
    drawWorldPanels(renderer, view);
    stats.particles = scene_->drawParticles(view, renderer.particleEffects());
}

void GlBackend::drawWorldPanels(const Renderer& renderer, const gl::View& view) {
    const Camera* cam = renderer.mainCamera();
    glEnable(GL_DEPTH_TEST);
    // Panels are hidden by nearer surfaces but write no depth, so items lying on the same plane
    // cannot reject each other and simply stack in items() order.
    glDepthMask(GL_FALSE);
    for (const WorldPanel* p : renderer.worldPanels()) {
        if (cam && !cam->showsLayer(p->object().layer())) continue;
        // Read right to left: panel units to local metres, to the world, to clip space. At 100
        // units per metre a 100 by 16 panel is 1 m by 0.16 m before its object's scale.
        ui_->begin(view.viewProj * p->transform().worldMatrix() * p->panelToLocal(), false);
        for (const WorldPanelItem& item : p->items()) {
            if (item.image) ui_->drawImage(*item.image, item.rect);
            if (item.label) ui_->drawLabel(*item.label, item.rect, 1.0f, kPanelTextPixelsPerUnit);
        }
    }
    // The mask is context state and would otherwise stay off for later drawing.
    glDepthMask(GL_TRUE);
}

void GlBackend::drawCanvases(Engine& engine) {
    UiSystem* ui = engine.findService<UiSystem>();
    if (!ui) return;
    const float w = static_cast<float>(engine.screen().width), h = static_cast<float>(engine.screen().height);
    glDisable(GL_DEPTH_TEST);
    // Bottom is h and top is 0, so y runs down: in a 1280x720 picture (0, 0) maps to (-1, 1) and
    // (1280, 720) to (1, -1).
    ui_->begin(glm::ortho(0.0f, w, h, 0.0f, -1.0f, 1.0f), true);
    for (const UiElement& e : ui->elements()) {
        if (e.image) ui_->drawImage(*e.image, e.screenRect, e.button && e.button->pressed() ? 0.8f : 1.0f);
        if (e.label) ui_->drawLabel(*e.label, e.screenRect, e.scale);
    }
    // Drawn last with depth testing off, so these cover the canvases.
    for (const TextureDraw& d : ui->textureDraws()) ui_->drawTexture(d.rect, d.texture);
}

}  // namespace platform
