// How fast the whole game runs headless under the autoplay, on one thread: simulated frames per
// wall-clock second while the bot plays each shipped level from the start menu to its result
// screen, the level's load (scene reload, level, navigation mesh) included. One engine per level
// plays it again and again, as a long run does, so the navigation mesh comes from memory after
// the warm-up play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "game/bot/Autoplay.h"
#include "game/flow/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/store/SettingsStore.h"

namespace {

constexpr double kLevelLimit = 900;  // simulated seconds; a bot that never finishes still ends

struct Play {
    std::int64_t frames = 0;
    bool won = false;
    bool finished = false;
};

// Loads level `level` and plays it to its result.
Play playOnce(platform::Engine& engine, game::Autoplay& bot, int level) {
    engine.store().set(game::SaveKeys::CurrentLevel, level);
    const int before = bot.results();
    const std::int64_t startFrame = engine.time().frameCount;
    const double startTime = engine.time().now;
    Play play;
    if (!engine.loadSceneNow("main")) return play;
    while (bot.results() == before && engine.time().now - startTime < kLevelLimit) engine.step();
    play.frames = engine.time().frameCount - startFrame;
    play.finished = bot.results() > before;
    play.won = play.finished && bot.report().results().back().outcome == "win";
    return play;
}

void BM_AutoplayLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    auto owned = std::make_unique<game::Autoplay>(engine);
    game::Autoplay& bot = *owned;
    engine.service<platform::Input>().setBackend(std::move(owned));
    if (!playOnce(engine, bot, level).finished) {
        state.SkipWithError("the warm-up play shows no result");
        return;
    }
    std::int64_t frames = 0;
    int wins = 0;
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Play play = playOnce(engine, bot, level);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += play.frames;
        wins += play.won;
    }
    state.counters["sim_frames_per_wall_second"] = wall > 0 ? static_cast<double>(frames) / wall : 0.0;
    state.counters["frames_per_level"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["wins"] = wins;
}

int shippedLevels() {
    int n = 0;
    while (std::filesystem::exists(std::filesystem::path(RIDGELINE_SOURCE_ASSETS) / "levels" /
                                   ("Level" + std::to_string(n + 1) + ".json")))
        ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    for (int level = 1; level <= shippedLevels(); ++level)
        benchmark::RegisterBenchmark("BM_AutoplayLevel", BM_AutoplayLevel)
            ->Arg(level)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
