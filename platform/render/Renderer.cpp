// Renderer bookkeeping: registration of live components, the main camera, the frame's mesh list,
// and the hand-off to the window backend.
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PointLight.h"
#include "platform/render/WorldPanel.h"
#include "platform/render/WindowSide.h"

namespace platform {
namespace {

// Keeps lists of the components that are live and turns them into the draws of a frame. Components
// add and remove themselves through the overloads below, the collect functions read those lists
// through the main camera's layers or by brightness, and onPhase() hands the frame to the window
// backend. The lists hold plain pointers and own nothing, so a component must be removed before it
// is destroyed. Without a backend, registration and collection still work but nothing is drawn.
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    // Order matters (registration order is draw order), so no swap-and-pop.
    std::erase(list, &item);
}

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}
Renderer::~Renderer() = default;

void Renderer::setRenderScale(float scale, bool automatic) {
    renderScale_ = std::clamp(scale, kMinRenderScale, kMaxRenderScale);
    // Dropping the old governor also discards its gathered frame times and its lengthened waits.
    governor_.reset();
    if (automatic) {
        governor_ = std::make_unique<RenderScaleGovernor>(renderScale_);
        // The governor only knows its own rungs, so the scale is read back from it: 0.9 becomes
        // 0.85, and 0.25 becomes 0.5.
        renderScale_ = governor_->scale();
    }
}

bool Renderer::openWindow(const RenderConfig& config, std::string* error) {
    // A second call succeeds without looking at its config; the first window's settings stay.
    if (backend_) return true;
    const WindowSide* side = windowSide(error);
    if (!side) return false;
    backend_ = side->openRenderer(config, engine_, error);
    // Settings are applied only past this point, so a failed open leaves the scale, the aspect and
    // the screen as they were.
    if (!backend_) return false;
    widestAspect_ = config.widestAspect;
    setRenderScale(config.renderScale, config.autoRenderScale);
    engine_.loader().setDecodeTextures(true);  // a window draws the models' pictures
    engine_.screen() = letterbox(backend_->width(), backend_->height(), widestAspect_);
    return true;
}

bool Renderer::windowOpen() const { return backend_ != nullptr; }
// A headless run counts as active.
bool Renderer::windowActive() const { return !backend_ || backend_->active(); }
int Renderer::width() const { return backend_ ? backend_->width() : engine_.screen().width; }
int Renderer::height() const { return backend_ ? backend_->height() : engine_.screen().height; }

bool Renderer::pollEvents() {
    if (!backend_) return false;
    const bool quit = backend_->pollEvents(engine_);
    // Measured again after the events, since they may have resized the window. With a widest
    // aspect of 9/16, a 1000 x 960 window gives a picture 540 wide that starts at 230.
    engine_.screen() = letterbox(backend_->width(), backend_->height(), widestAspect_);
    return quit;
}

void Renderer::present() {
    if (backend_) backend_->present();
}

bool Renderer::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    if (!backend_) {
        if (error) *error = "screenshot: no window is open (headless runs draw nothing)";
        return false;
    }
    return backend_->saveScreenshot(file, error);
}

Camera* Renderer::mainCamera() const {
    // The first camera registered with the tag wins; without a tagged one, the first registered
    // camera serves, and the result is null when there are none.
    for (Camera* c : cameras_)
        if (c->object().compareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

const EnvironmentSettings& Renderer::environment() const {
    // Static, because the function returns a reference that must outlive the call.
    static const EnvironmentSettings defaults;
    return environments_.empty() ? defaults : environments_.front()->settings();
}

Vec3 Renderer::sunDirection() const {
    if (environments_.empty()) return glm::normalize(Vec3{-0.45f, -0.8f, 0.4f});
    return environments_.front()->transform().forward();
}

std::vector<MeshDraw> Renderer::collectMeshDraws() const {
    std::vector<MeshDraw> out;
    const Camera* cam = mainCamera();
    // With no camera there is no layer mask to apply, so every mesh is shown.
    auto shown = [cam](const SceneObject& o) { return !cam || cam->showsLayer(o.layer()); };
    out.reserve(meshes_.size());
    for (const MeshRenderer* m : meshes_)
        if (shown(m->object())) out.push_back({m->mesh, m->transform().worldMatrix(), m->drawColor()});
    return out;
}

std::vector<ModelDraw> Renderer::collectModelDraws() const {
    std::vector<ModelDraw> out;
    const Camera* cam = mainCamera();
    // Models that are hidden or have no asset are passed over before draw(), which spares working
    // out their pose.
    out.reserve(models_.size());
    for (const ModelRenderer* m : models_)
        if (m->asset() && (!cam || cam->showsLayer(m->object().layer()))) out.push_back(m->draw());
    return out;
}

std::vector<LightDraw> Renderer::collectLights() const {
    // Each intensity is read once and kept beside its light, so filtering, sorting and the final
    // colour all use the same value.
    std::vector<std::pair<float, const PointLight*>> lit;
    for (const PointLight* l : lights_)
        if (const float i = l->currentIntensity(); i > 0 && l->range > 0) lit.emplace_back(i, l);
    const auto keep = std::min<std::size_t>(lit.size(), kMaxLights);
    // Only the first `keep` entries need to be in order. The ranking goes by intensity alone, not
    // by colour, range or distance, and lights of equal intensity may come out in either order.
    std::partial_sort(lit.begin(), lit.begin() + static_cast<std::ptrdiff_t>(keep), lit.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<LightDraw> out;
    for (std::size_t k = 0; k < keep; ++k) {
        const auto& [i, l] = lit[k];
        // Intensity is folded into the colour, which may therefore pass 1: a green of 0.75 at
        // intensity 2 becomes 1.5.
        out.push_back({l->transform().position(), {l->color.r * i, l->color.g * i, l->color.b * i, 1}, l->range});
    }
    return out;
}

void Renderer::add(Camera& c) { addOnce(cameras_, c); }
void Renderer::remove(Camera& c) { removeFrom(cameras_, c); }
void Renderer::add(MeshRenderer& m) { addOnce(meshes_, m); }
void Renderer::remove(MeshRenderer& m) { removeFrom(meshes_, m); }
void Renderer::add(ModelRenderer& m) { addOnce(models_, m); }
void Renderer::remove(ModelRenderer& m) { removeFrom(models_, m); }
void Renderer::add(ParticleEffect& p) { addOnce(effects_, p); }
void Renderer::remove(ParticleEffect& p) { removeFrom(effects_, p); }
void Renderer::add(WorldPanel& w) { addOnce(panels_, w); }
void Renderer::remove(WorldPanel& w) { removeFrom(panels_, w); }
void Renderer::add(Environment& e) { addOnce(environments_, e); }
void Renderer::remove(Environment& e) { removeFrom(environments_, e); }
void Renderer::add(PointLight& l) { addOnce(lights_, l); }
void Renderer::remove(PointLight& l) { removeFrom(lights_, l); }

void Renderer::onPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Render || !backend_) return;
    // The governor is fed before drawFrame(), so a new scale is already in renderScale_ when this
    // frame is drawn. It answers only when the rung changes, which keeps the log to one line per
    // step.
    if (governor_)
        if (const auto scale = governor_->frame(engine.time().dt)) {
            char line[128];
            std::snprintf(line, sizeof line, "render scale: %.2f (the median frame of the last second took %.1f ms)",
                          static_cast<double>(*scale), static_cast<double>(governor_->lastMedian() * 1000));
            engine.log().line(line);
            renderScale_ = *scale;
        }
    stats_ = backend_->drawFrame(engine, *this);
}

}  // namespace platform
