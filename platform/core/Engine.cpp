/*
 * Builds the engine's shared state and advances it one frame at a time. A step moves the clocks,
 * then alternates service phases with passes over the scene, so services see input before the
 * scripts and render after them. Destruction and a requested scene change wait until those passes
 * are over, when no pass is still walking the objects. Teardown runs the other way: scene first,
 * then the services from newest to oldest.
 */
#include "platform/core/Engine.h"

#include "platform/core/Input.h"
#include "platform/core/MainThread.h"
#include "platform/store/MemoryStore.h"

namespace platform {

// Members are initialised in the order the class declares them: config_ comes first because others
// read it, and time_ precedes the scheduler built on it. The scene receives the engine before the
// constructor body has made any service.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      loader_(config_.assetsDir),
      routines_(time_),
      scene_(std::make_unique<Scene>(*this)) {
    time_.dt = config_.dt;
    screen_.width = config_.screenWidth;
    screen_.height = config_.screenHeight;
    if (!config_.modelCacheDir.empty())
        loader_.keepModelsIn(config_.modelCacheDir, [this](const std::string& line) { log_.line(line); });
    service<MainThreadQueue>();  // first, so that answers from other threads open each frame
    service<Input>();
}

Engine::~Engine() {
    // Hooks of the objects still alive run while every service is still there.
    scene_->clearAll();
    routines_.stopAll();
    routines_.resume();
    scene_.reset();
    while (!serviceOrder_.empty()) {
        // typeid on the reference yields the service's own type, the key it was stored under. The
        // entry goes before the object does, so findService no longer returns a service being
        // destroyed, while older services remain usable.
        const auto& last = *serviceOrder_.back();
        services_.erase(typeid(last));
        serviceOrder_.pop_back();
    }
}

SettingsStore& Engine::store() {
    // Also covers setStore(nullptr): the next call makes a fresh, empty memory store.
    if (!store_) store_ = std::make_shared<MemoryStore>();
    return *store_;
}

void Engine::setStore(std::shared_ptr<SettingsStore> store) { store_ = std::move(store); }

std::shared_ptr<const Template> Engine::loadTemplate(std::string_view resource) {
    std::string error;
    auto t = loader_.loadTemplate(resource, &error);
    if (!t) log_.line(error);
    return t;
}

SceneObject* Engine::instantiate(const Template& t) {
    auto roots = loader_.build(*scene_, t);
    // Only the first root is returned, though a template may build several into the scene.
    return roots.empty() ? nullptr : roots.front();
}

SceneObject* Engine::instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    auto roots = loader_.build(*scene_, t, parent, position, rotation);
    return roots.empty() ? nullptr : roots.front();
}

SceneObject* Engine::instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent) {
    if (!t.asset) return nullptr;
    return instantiate(*t.asset, position, rotation, parent);
}

bool Engine::loadSceneNow(std::string_view name) {
    std::string error;
    auto t = loader_.loadScene(name, &error);
    if (!t) {
        lastError_ = error;
        log_.line(error);
        return false;
    }
    // The old scene is cleared only after the new one has loaded, so a failed load leaves the
    // current scene, its name and the pause untouched.
    scene_->clearForLoad();
    paused_ = false;
    sceneName_ = std::string(name);
    loader_.build(*scene_, *t);
    broadcast(FramePhase::SceneLoaded);
    return true;
}

void Engine::broadcast(FramePhase phase) {
    // Services made during the broadcast join from the next one.
    const std::size_t n = serviceOrder_.size();
    // Indexing stays valid if onPhase makes a service and the vector reallocates.
    for (std::size_t i = 0; i < n; ++i) serviceOrder_[i]->onPhase(phase, *this);
}

void Engine::step(std::optional<float> dt) {
    // A given dt holds for this frame only; the next call without one returns to the configured
    // time.
    time_.dt = dt.value_or(config_.dt);
    // clock and frameCount advance even while paused; now does not.
    time_.clock += time_.dt;
    ++time_.frameCount;
    if (paused_) {
        broadcast(FramePhase::Input);
        broadcast(FramePhase::BeforeUpdate);  // the UI takes the pointer here
        broadcast(FramePhase::Physics);       // nothing moved: only the end-of-frame watchers act
        broadcast(FramePhase::Render);
        broadcast(FramePhase::EndOfFrame);
        return;
    }
    time_.now += time_.dt;

    broadcast(FramePhase::Input);
    scene_->runStarts();
    broadcast(FramePhase::BeforeUpdate);
    scene_->runUpdates();
    routines_.resume();
    broadcast(FramePhase::AfterUpdate);
    scene_->runLateUpdates();
    broadcast(FramePhase::Physics);
    scene_->runGui();
    broadcast(FramePhase::Render);

    scene_->runDestructions();
    if (pendingScene_) {
        const std::string name = *pendingScene_;
        // The request is cleared before loading, so a loadScene call made during the load stays
        // pending for the next frame.
        pendingScene_.reset();
        loadSceneNow(name);
    }
    broadcast(FramePhase::EndOfFrame);
}

void Engine::runFor(double seconds) {
    // The small slack keeps rounding in the summed time from adding a frame: 1 s in steps of 0.25
    // takes 4. This needs an unpaused engine, since paused frames leave now unchanged.
    const double end = time_.now + seconds - 1e-9;
    while (time_.now < end) step();
}

void Engine::runFrames(std::int64_t frames) {
    // Counts calls to step, so paused frames count too.
    for (std::int64_t i = 0; i < frames; ++i) step();
}

}  // namespace platform
