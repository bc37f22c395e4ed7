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
#include "game/ui/Language.h"
#include "game/ui/SettingsMenu.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThread.h"
#include "platform/java/JavaVm.h"
#include "platform/nav/NavBakeCache.h"
#include "platform/render/WindowLoop.h"
#include "platform/nav/NavWorld.h"
#include "platform/store/DataDir.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/store/StoreError.h"
#include "platform/trace/InputRecording.h"
#include "platform/trace/InputScript.h"
#include "platform/trace/TraceWriter.h"
#include "platform/trace/TracingStore.h"

namespace {

// --check-levels: the designer's table of the levels, then one line per problem and one per
// warning; 2 when there is any problem (a warning alone refuses nothing).
int checkLevels(const app::Options& o) {
    platform::Loader loader(o.assetsDir);
    auto problems = game::checkAllLevels(loader);
    const auto surveys = game::surveyAllLevels(loader);
    std::printf("%s\n", game::figuresTable(surveys).c_str());
    for (const auto& s : surveys) problems.insert(problems.end(), s.problems.begin(), s.problems.end());
    for (const auto& p : problems) std::printf("%s\n", p.line().c_str());
    for (const auto& s : surveys)
        for (const auto& w : s.warnings) std::printf("warning: %s\n", w.line().c_str());
    if (problems.empty()) std::printf("levels: no problems\n");
    const auto texts = game::CheckTexts(o.assetsDir);
    for (const auto& line : texts) std::printf("%s\n", line.c_str());
    if (texts.empty()) std::printf("texts: no problems\n");
    return problems.empty() && texts.empty() ? 0 : 2;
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

// What --input holds, read before the engine is made: a recorded session brings the seed, the
// screen and every frame's time step; a list of timed actions only the pointer.
struct SessionInput {
    std::optional<platform::Json> actions;
    std::optional<platform::InputRecording> recording;
};

// False (after one line) when the file cannot be played with these options.
bool readInput(const app::Options& o, SessionInput& in) {
    if (o.inputFile.empty()) return true;
    std::string problem;
    auto doc = platform::readJsonFile(o.inputFile, platform::InputRecording::kMaxFileBytes, problem);
    auto refuse = [](const std::string& line) {
        std::fprintf(stderr, "--input: %s\n", line.c_str());
        return false;
    };
    if (!doc) return refuse(problem);
    if (!platform::InputRecording::looksLike(*doc)) {
        std::error_code ec;
        if (std::filesystem::file_size(o.inputFile, ec) > platform::InputScript::kMaxFileBytes)
            return refuse(o.inputFile.string() + ": larger than " +
                          std::to_string(platform::InputScript::kMaxFileBytes / (1024 * 1024)) + " MB");
        if (o.headless && !o.frames && !o.seconds)
            return refuse("a list of actions does not say when the run ends: give --frames or --seconds");
        in.actions = std::move(doc);
        return true;
    }
    in.recording = platform::InputRecording::parse(*doc, o.inputFile.string(), problem);
    if (!in.recording) return refuse(problem);
    const platform::InputRecording& r = *in.recording;
    if (!o.headless) return refuse("a recorded session plays back --headless");
    if (o.seedGiven && o.seed != r.seed)
        return refuse("the session was recorded with --seed " + std::to_string(r.seed) + "; drop --seed or give that one");
    if (o.windowGiven && (o.windowWidth != r.width || o.windowHeight != r.height))
        return refuse("the session was recorded on a " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                      " screen; drop --window or give that size");
    return true;
}

// The status of a run that went well but could not save all of its progress.
constexpr int kProgressLost = 3;

// Writes the store could not save (a full disk, a file locked by another program) end the run
// with kProgressLost and a line; the log has said which writes they were.
bool progressLost(platform::Engine& engine) {
    const int lost = engine.store().unsavedWrites();
    if (lost == 0) return false;
    std::fprintf(stderr, "progress could not be saved: %d write%s to the settings store failed (see the log)\n", lost,
                 lost == 1 ? "" : "s");
    return true;
}

// The store, the stored level and the scripted or recorded pointer; false (after saying why) on
// a bad value.
bool applyPlayOptions(platform::Engine& engine, const app::Options& o, std::shared_ptr<platform::SettingsStore> store,
                      SessionInput& in) {
    std::string problem;
    if (!o.traceFile.empty())
        store = std::make_shared<platform::TracingStore>(std::move(store), engine.service<platform::TraceWriter>());
    engine.setStore(std::move(store));
    if (o.level) engine.store().set(game::SaveKeys::CurrentLevel, *o.level);
    if (o.aimMode) engine.store().set(game::SaveKeys::AimMode, *o.aimMode);
    if (o.aimSensitivity) engine.store().set(game::SaveKeys::AimSensitivity, *o.aimSensitivity);
    auto& input = engine.service<platform::Input>();
    if (in.recording) {
        engine.service<platform::MainThreadQueue>().setSchedule(in.recording->arrivals);
        input.setBackend(std::make_unique<platform::RecordedInput>(engine, std::move(in.recording->changes)));
    } else if (in.actions) {
        auto script = platform::InputScript::parse(*in.actions, o.inputFile.string(), engine, problem);
        if (!script) {
            std::fprintf(stderr, "--input: %s\n", problem.c_str());
            return false;
        }
        input.setBackend(std::make_unique<platform::InputScript>(std::move(*script)));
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

// --bake-levels DIR: bakes every level's navigation mesh into DIR, the bakes that ship with the
// game, in place of the ones there. 0, or 2 after a line for a level that would not bake.
int bakeLevels(const app::Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(o.bakeLevelsDir, ec);
    for (const auto& e : fs::directory_iterator(o.bakeLevelsDir, ec))
        if (e.path().filename().string().rfind("navmesh-", 0) == 0) fs::remove(e.path(), ec);
    if (ec) {
        std::fprintf(stderr, "--bake-levels: %s: %s\n", o.bakeLevelsDir.string().c_str(), ec.message().c_str());
        return 2;
    }
    for (int level = 1, last = 1; level <= last; ++level) {
        platform::EngineConfig config;
        config.assetsDir = o.assetsDir;
        config.cacheDir = o.bakeLevelsDir;
        platform::Engine engine(config);
        engine.setStore(std::make_shared<platform::MemoryStore>());
        engine.store().set(game::SaveKeys::CurrentLevel, level);
        if (!engine.loadSceneNow(o.scene) || levelFailed()) return 2;
        engine.step();
        const auto& nav = engine.service<platform::NavWorld>();
        if (nav.cache().counts().baked != 1) {
            std::fprintf(stderr, "--bake-levels: level %d baked no navigation mesh\n", level);
            return 2;
        }
        last = game::GameManager::instance->totalLevel;
        std::printf("level %d: %s\n", level, nav.cache().fileOf(nav.cache().lastKey()).filename().string().c_str());
    }
    return 0;
}

// Headless at the fixed frame time, or at a recorded session's own steps until it ends.
int runHeadless(platform::Engine& engine, const app::Options& o, app::AutoplayRun* autoplay,
                const std::vector<float>* steps) {
    const double limit = o.seconds ? *o.seconds : 1e300;
    std::int64_t frames = o.frames ? *o.frames : INT64_MAX;
    if (steps) frames = std::min<std::int64_t>(frames, static_cast<std::int64_t>(steps->size()));
    while (engine.time().frameCount < frames && engine.time().now < limit - 1e-9) {
        if (steps)
            engine.step((*steps)[static_cast<std::size_t>(engine.time().frameCount)]);
        else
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
    if (const auto chosen = game::StoredRenderChoice(engine.store())) {
        render.renderScale = chosen->scale;
        render.autoRenderScale = chosen->automatic;
    }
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
    if (!o.bakeLevelsDir.empty()) return bakeLevels(o);
    if (!startNativeSdk(o)) return 2;
    SessionInput input;
    if (!readInput(o, input)) return 2;
    const platform::InputRecording* recording = input.recording ? &*input.recording : nullptr;

    platform::EngineConfig config;
    config.headless = o.headless;
    config.dt = o.dt;
    config.assetsDir = o.assetsDir;
    config.seed = recording ? recording->seed : o.seed;
    config.answerAtOnce = !recording;
    if (recording) {
        config.screenWidth = recording->width;
        config.screenHeight = recording->height;
    } else if (o.headless) {
        config.screenWidth = o.windowGiven ? o.windowWidth : 1080;
        config.screenHeight = o.windowGiven ? o.windowHeight : 1920;
    } else {
        config.screenWidth = o.windowWidth;
        config.screenHeight = o.windowHeight;
    }
    config.shippedBakesDir = o.assetsDir / "nav";
    config.cacheDir = platform::chooseCacheDir(o.cacheDir, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    // Headless starts keep their models; a window decodes their pictures, which the cache would hold too.
    if (!config.cacheDir.empty() && o.headless) config.modelCacheDir = config.cacheDir / "models";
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
    if (!applyPlayOptions(engine, o, std::move(store), input)) return 2;
    game::StartLanguage(engine, o.language);
    std::optional<platform::InputRecorder> recorder;
    if (!o.recordFile.empty()) recorder.emplace(engine, o.seed);
    std::optional<app::AutoplayRun> autoplay;
    if (o.autoplay && !autoplay.emplace(engine, o).ready()) return 2;
    // The first scene loads before the window opens; its models must come with their pictures.
    if (!o.headless) engine.loader().setDecodeTextures(true);
    if (!engine.loadSceneNow(o.scene) || levelFailed()) return 2;

    app::AutoplayRun* bot = autoplay ? &*autoplay : nullptr;
    const auto end = [bot, &engine, &recorder, &o](int status) {
        std::string problem;
        if (recorder && !recorder->save(o.recordFile, problem)) {
            std::fprintf(stderr, "--record: %s\n", problem.c_str());
            if (status == 0) status = 1;
        }
        if (bot && !bot->finish()) return status ? status : 1;
        if (status == 0 && traceFailed(engine)) return 1;
        if (status == 0 && progressLost(engine)) return kProgressLost;
        return status;
    };
    return o.headless ? end(runHeadless(engine, o, bot, recording ? &recording->steps : nullptr)) : runWindow(engine, o, bot, end);
}
