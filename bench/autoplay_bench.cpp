// How fast the whole game runs headless under the autoplay: simulated frames per wall-clock
// second while the bot plays level 1 from the start menu to its result screen, on one thread.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/bot/Autoplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace {

constexpr double kLevelLimit = 900;  // simulated seconds; a bot that never finishes still ends

void BM_AutoplayLevel1(benchmark::State& state) {
    std::int64_t frames = 0;
    int wins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::EngineConfig config;
        config.assetsDir = RIDGELINE_SOURCE_ASSETS;
        auto engine = std::make_unique<platform::Engine>(config);
        auto bot = std::make_unique<game::Autoplay>(*engine);
        game::Autoplay& autoplay = *bot;
        engine->service<platform::Input>().setBackend(std::move(bot));
        if (!engine->loadSceneNow("main")) {
            state.SkipWithError("the main scene does not load");
            return;
        }
        state.ResumeTiming();
        while (autoplay.results() == 0 && engine->time().now < kLevelLimit) engine->step();
        state.PauseTiming();
        frames += engine->time().frameCount;
        if (autoplay.results() > 0 && autoplay.report().results()[0].outcome == "win") ++wins;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_level"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["wins"] = wins;
}
BENCHMARK(BM_AutoplayLevel1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
