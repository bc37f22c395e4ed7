// Ridgeline's executable: parses the command line, opens the settings store, loads the scene and
// runs the frame loop, headless or in a window.
#include <cstdio>
#include <memory>

#include "Options.h"
#include "platform/core/Engine.h"
#include "platform/store/DataDir.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/store/StoreError.h"

namespace {

int runHeadless(platform::Engine& engine, const app::Options& o) {
    const double limit = o.seconds ? *o.seconds : 1e300;
    const std::int64_t frames = o.frames ? *o.frames : INT64_MAX;
    while (engine.time().frameCount < frames && engine.time().now < limit - 1e-9) {
        engine.step();
        if (!engine.lastError().empty()) return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = app::parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    const app::Options& o = *options;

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
    try {
        config.dataDir = platform::resolveDataDir(o.dataDir);
    } catch (const platform::StoreError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    platform::Engine engine(config);
    engine.setStore(platform::openSettingsStore(config.dataDir, [&engine](std::string_view line) {
        engine.log().line(line);
    }));
    if (!engine.loadSceneNow(o.scene)) return 2;

    if (!o.headless) {
        std::fprintf(stderr, "a window needs the renderer, which this build does not have yet; use --headless\n");
        return 2;
    }
    return runHeadless(engine, o);
}
