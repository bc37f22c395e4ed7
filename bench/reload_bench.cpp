// Level reload: what every level start costs, loading the main scene again (its level, the
// level's navigation mesh) and stepping its first frame. Three ways the mesh can come: baked
// (nothing cached), from the navigation world's memory (the game reloading in one run) and from
// the cache folder (the first level of a new run). Each prints the median reload in ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/nav/NavWorld.h"

namespace {

namespace fs = std::filesystem;

enum class Cache { None, Memory, Disk };

fs::path cacheFolder() {
    static const fs::path dir = fs::temp_directory_path() / ("ridgeline-reload-bench-" + std::to_string(::getpid()));
    return dir;
}

std::unique_ptr<platform::Engine> makeEngine(Cache cache) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    if (cache == Cache::Disk) config.cacheDir = cacheFolder();
    return std::make_unique<platform::Engine>(config);
}

void reload(benchmark::State& state, Cache cache) {
    fs::remove_all(cacheFolder());
    std::unique_ptr<platform::Engine> engine = makeEngine(cache);
    if (!engine->loadSceneNow("main")) {
        state.SkipWithError("the main scene does not load");
        return;
    }
    engine->step();  // bakes once: into memory, and into the folder for the disk case
    std::vector<double> ms;
    for (auto _ : state) {
        if (cache != Cache::Memory) engine = makeEngine(cache);  // a new run: nothing in memory
        const auto start = std::chrono::steady_clock::now();
        engine->loadSceneNow("main");
        engine->step();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    const auto& counts = engine->service<platform::NavWorld>().cache().counts();
    state.counters["baked"] = counts.baked;
    state.counters["from_memory"] = counts.fromMemory;
    state.counters["from_disk"] = counts.fromDisk;
    fs::remove_all(cacheFolder());
}

void BM_ReloadBaking(benchmark::State& state) { reload(state, Cache::None); }
void BM_ReloadFromMemory(benchmark::State& state) { reload(state, Cache::Memory); }
void BM_ReloadFromDisk(benchmark::State& state) { reload(state, Cache::Disk); }

BENCHMARK(BM_ReloadBaking)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();
BENCHMARK(BM_ReloadFromMemory)->Unit(benchmark::kMillisecond)->Iterations(31)->UseManualTime();
BENCHMARK(BM_ReloadFromDisk)->Unit(benchmark::kMillisecond)->Iterations(31)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
