// Ridgeline's executable: parses the command line, opens the settings store, loads the scene and
// runs the frame loop, headless or in a window.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "AutoplayRun.h"
#include "Options.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelChecker.h"
#include "game/flow/LevelSurvey.h"
#include "game/flow/SaveKeys.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/java/JavaVm.h"
#include "platform/nav/NavBakeCache.h"
#include "platform/render/WindowLoop.h"
#include "platform/store/DataDir.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/store/StoreError.h"
#include "platform/trace/InputScript.h"
#include "platform/trace/TraceWriter.h"
#include "platform/trace/TracingStore.h"

namespace {

// --check-levels: the designer's table of the levels, then one line per problem; 2 when there
// is any.
int checkLevels(const app::Options& o) {
    platform::Loader loader(o.assetsDir);
    auto problems = game::checkAllLevels(loader);
    const auto surveys = game::surveyAllLevels(loader);
    std::printf("%s\n", game::figuresTable(surveys).c_str());
    for (const auto& s : surveys) problems.insert(problems.end(), s.problems.begin(), s.problems.end());
    for (const auto& p : problems) std::printf("%s\n", p.line().c_str());
    if (problems.empty()) std::printf("levels: no problems\n");
    return problems.empty() ? 0 : 2;
}

// The trace file, opened before anything that may log (the store's set-aside line, say); false
// (after saying why) when it cannot be written.
bool openTrace(platform::Engine& engine, const app::Options& o) {
    if (o.traceFile.empty()) return true;
    std::string problem;
    platform::TraceWriter& trace = engine.service<platform::TraceWriter>();
    trace.keepOnly(o.traceOnly);
    if (trace.open(o.traceFile, problem)) return true;
    std::fprintf(stderr, "%s\n", problem.c_str());
    return false;
}

// A trace line that could not be written (a full disk) ends the run with 1 and its line.
bool traceFailed(platform::Engine& engine) {
    const std::string& error = engine.service<platform::TraceWriter>().writeError();
    if (error.empty()) return false;
    std::fprintf(stderr, "%s\n", error.c_str());
    return true;
}

// The store, the stored level and the scripted pointer; false (after saying why) on a bad value.
bool applyPlayOptions(platform::Engine& engine, const app::Options& o, std::shared_ptr<platform::SettingsStore> store) {
    std::string problem;
    if (!o.traceFile.empty())
        store = std::make_shared<platform::TracingStore>(std::move(store), engine.service<platform::TraceWriter>());
    engine.setStore(std::move(store));
    if (o.level) engine.store().set(game::SaveKeys::CurrentLevel, *o.level);
    if (!o.inputFile.empty()) {
        auto script = platform::InputScript::load(o.inputFile, engine, problem);
        if (!script) {
            std::fprintf(stderr, "--input: %s\n", problem.c_str());
            return false;
        }
        engine.service<platform::Input>().setBackend(std::make_unique<platform::InputScript>(std::move(*script)));
    }
    return true;
}

// --native-sdk jvm: the JVM with our Java side stands in for the phone's runtime, so the game
// runs "on Android" as far as the native SDK is concerned. False (after one line) when the JVM
// cannot be found or started: better now than at the first bonus.
bool startNativeSdk(const app::Options& o) {
    if (!o.nativeSdkJvm) return true;
    platform::JavaVmOptions vm;
    vm.options = {"-Dridgeline.sdk.answer=" + o.sdkAnswer, "-Dridgeline.sdk.channel=" + std::to_string(o.sdkChannel),
                  "-Dridgeline.sdk.delayMs=" + std::to_string(o.sdkDelayMs)};
    std::string problem;
    if (!platform::JavaVm::start(vm, problem)) {
        std::fprintf(stderr, "--native-sdk jvm: %s\n", problem.c_str());
        return false;
    }
    platform::setDeviceKind(platform::DeviceKind::Android);
    return true;
}

// A level that cannot be played, not even level 1, ends the run.
bool levelFailed() {
    const game::GameManager* gm = game::GameManager::instance;
    if (!gm || gm->loadFailure.empty()) return false;
    std::fprintf(stderr, "cannot play: %s\n", gm->loadFailure.c_str());
    return true;
}

int runHeadless(platform::Engine& engine, const app::Options& o, app::AutoplayRun* autoplay) {
    const double limit = o.seconds ? *o.seconds : 1e300;
    const std::int64_t frames = o.frames ? *o.frames : INT64_MAX;
    while (engine.time().frameCount < frames && engine.time().now < limit - 1e-9) {
        engine.step();
        if (!engine.lastError().empty() || levelFailed()) return 2;
        if (traceFailed(engine)) return 1;
        if (autoplay)
            if (const auto status = autoplay->afterFrame()) return *status;
    }
    return 0;
}

// A window at the real frame rate, or the fixed frames up to a screenshot; --frames and
// --seconds end a windowed run too (not a screenshot run: it ends with its frame).
int runWindow(platform::Engine& engine, const app::Options& o, app::AutoplayRun* autoplay,
              const platform::RunEnd& end) {
    platform::RenderConfig render;
    render.width = o.windowWidth;
    render.height = o.windowHeight;
    render.renderScale = o.renderScale;
    render.autoRenderScale = o.autoRenderScale;
    if (!o.screenshot.empty()) {
        render.screenshot = o.screenshot;
        render.screenshotAt = o.screenshotAt;
    }
    const bool limited = o.screenshot.empty();
    return platform::runWindowed(engine, render, [&engine, &o, limited, autoplay]() -> std::optional<int> {
        if (levelFailed()) return 2;
        if (traceFailed(engine)) return 1;
        if (autoplay)
            if (const auto status = autoplay->afterFrame()) return status;
        if (limited && o.frames && engine.time().frameCount >= *o.frames) return 0;
        if (limited && o.seconds && engine.time().now >= *o.seconds - 1e-9) return 0;
        return std::nullopt;
    }, end);
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = app::parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    const app::Options& o = *options;
    if (o.checkLevels) return checkLevels(o);
    if (!startNativeSdk(o)) return 2;

    platform::EngineConfig config;
    config.headless = o.headless;
    config.dt = o.dt;
    config.assetsDir = o.assetsDir;
    config.seed = o.seed;
    if (o.headless) {
        config.screenWidth = o.windowGiven ? o.windowWidth : 1080;
        config.screenHeight = o.windowGiven ? o.windowHeight : 1920;
    } else {
        config.screenWidth = o.windowWidth;
        config.screenHeight = o.windowHeight;
    }
    config.cacheDir = platform::chooseCacheDir(o.cacheDir, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    try {
        config.dataDir = platform::resolveDataDir(o.dataDir);
    } catch (const platform::StoreError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    platform::Engine engine(config);
    auto& ads = engine.service<platform::ads::SimulatedAds>().settings;
    ads.fillA = o.adFill == "both" || o.adFill == "a";
    ads.fillB = o.adFill == "both" || o.adFill == "b";
    ads.ending = o.adVideo == "skip"   ? platform::ads::VideoEnding::Skip
                 : o.adVideo == "fail" ? platform::ads::VideoEnding::Fail
                                       : platform::ads::VideoEnding::Complete;
    ads.videoSeconds = o.adSeconds;
    if (!openTrace(engine, o)) return 2;
    auto store = platform::openSettingsStore(config.dataDir, [&engine](std::string_view line) {
        engine.log().line(line);
    });
    if (!applyPlayOptions(engine, o, std::move(store))) return 2;
    std::optional<app::AutoplayRun> autoplay;
    if (o.autoplay && !autoplay.emplace(engine, o).ready()) return 2;
    if (!engine.loadSceneNow(o.scene) || levelFailed()) return 2;

    app::AutoplayRun* bot = autoplay ? &*autoplay : nullptr;
    const auto end = [bot, &engine](int status) {
        if (bot && !bot->finish()) return status ? status : 1;
        if (status == 0 && traceFailed(engine)) return 1;
        return status;
    };
    return o.headless ? end(runHeadless(engine, o, bot)) : runWindow(engine, o, bot, end);
}
