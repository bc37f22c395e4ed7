// The engine context: owns the scene, the clock, the random source, the log, the loader, the
// routines, the settings store and the services, and runs one frame at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Loader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"

namespace platform {

class SettingsStore;

struct EngineConfig {
    bool headless = true;
    float dt = 1.0f / 60.0f;  // fixed frame time when headless
    std::filesystem::path assetsDir = "assets";
    std::filesystem::path dataDir;
    // Where baked navigation meshes are kept across runs; empty keeps them in memory only.
    std::filesystem::path cacheDir;
    // Baked navigation meshes that ship with the game, read before the cache; empty: none.
    std::filesystem::path shippedBakesDir;
    // Where loaded models are kept across runs (ModelCache.h); empty: parsed at every start.
    std::filesystem::path modelCacheDir;
    std::uint64_t seed = 0;
    // Headless, answers that a window gets from other threads (the analytics check) come at once,
    // so a run's trace is the same every time; a replayed session sets it false, since it holds
    // the frames those answers came on.
    bool answerAtOnce = true;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Scene& scene() { return *scene_; }
    Loader& loader() { return loader_; }
    RoutineScheduler& routines() { return routines_; }

    // The settings store; an in-memory one until another is set.
    SettingsStore& store();
    void setStore(std::shared_ptr<SettingsStore> store);

    // The one service of type T, made as T(Engine&) on first use.
    template <class T>
    T& service() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        services_[typeid(T)] = s.get();
        serviceOrder_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* findService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Loads a template; null (and the loader's line in the log) when it cannot be loaded.
    std::shared_ptr<const Template> loadTemplate(std::string_view resource);
    // Instantiates a template as stored, or at a world position and rotation.
    SceneObject* instantiate(const Template& t);
    SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
    SceneObject* instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
    void destroy(SceneObject& object, float delay = 0) { scene_->destroy(object, delay); }
    void destroy(Component& component) { scene_->destroy(component); }

    // Loads a scene by name at once (start-up and tests). False, with the loader's line in the
    // log and in lastError(), when it cannot be loaded; nothing of it is left behind.
    bool loadSceneNow(std::string_view name);
    // Deferred to the end of the frame.
    void loadScene(std::string_view name) { pendingScene_ = std::string(name); }
    const std::string& currentSceneName() const { return sceneName_; }
    // The last load failure, or empty.
    const std::string& lastError() const { return lastError_; }

    // Runs one frame of `dt` seconds (the configured frame time when not given).
    void step(std::optional<float> dt = std::nullopt);
    // While paused a frame only samples the pointer, lets the UI take it, and draws: the scene,
    // its routines and the simulated time stand still, as they do while the window is away.
    // A scene load ends the pause.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    void runFor(double seconds);
    void runFrames(std::int64_t frames);

    // Sends a phase to every service, in the order they were made.
    void broadcast(FramePhase phase);

private:
    EngineConfig config_;
    Time time_;
    Screen screen_;
    Random random_;
    Log log_;
    Loader loader_;
    RoutineScheduler routines_;
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<SettingsStore> store_;
    std::unordered_map<std::type_index, Service*> services_;
    std::vector<std::unique_ptr<Service>> serviceOrder_;
    std::optional<std::string> pendingScene_;
    std::string sceneName_;
    std::string lastError_;
    bool paused_ = false;
};

}  // namespace platform
