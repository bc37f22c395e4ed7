// Cost of models headless and in a window, on the shipped soldier model: 100 soldiers whose gun
// follows the `grip.R` node (what a headless frame pays), the same with every soldier posed whole
// as a window poses what it draws (the animation's CPU cost a frame), and loading every shipped model (time, and the memory it keeps, with and
// without the pictures' pixels).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/ModelAttach.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Renderer.h"

namespace {

constexpr int kSoldiers = 100;
// The clips soldiers switch between, every few seconds each, out of step with each other.
const char* const kStates[] = {"run", "stand", "hiding", "shoot_stand", "shooting"};

platform::EngineConfig config() {
    platform::EngineConfig c;
    c.assetsDir = RIDGELINE_SOURCE_ASSETS;
    return c;
}

// 100 soldiers, each with an Animator and the model with a gun at its hand node; false (and the
// benchmark skipped) without the model.
bool setUp(benchmark::State& state, platform::Engine& engine) {
    std::string error;
    if (!engine.loader().loadModel("models/Soldier", &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    for (int i = 0; i < kSoldiers; ++i) {
        platform::SceneObject& o = engine.scene().createObject("Soldier");
        o.transform().setPosition({static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2});
        o.addComponent<platform::Animator>().crossFade(kStates[i % 5]);
        platform::SceneObject& gun = engine.scene().createObject("Gun");
        gun.transform().setParent(&o.transform(), false);
        auto& r = o.addComponent<platform::ModelRenderer>();
        r.model = {engine.loader().loadModel("models/Soldier", &error), "models/Soldier"};
        auto& a = gun.addComponent<platform::ModelAttach>();
        a.model = platform::Ref<platform::ModelRenderer>(&r);
        a.node = "grip.R";
    }
    return true;
}

// Every soldier switches state now and then, as a fight makes them.
void switchSome(platform::Engine& engine, std::int64_t frame) {
    int i = 0;
    for (platform::SceneObject* o : engine.scene().objects())
        if (auto* a = o->getComponent<platform::Animator>(); a && (frame + 7 * i++) % 150 == 0)
            a->crossFade(kStates[(frame / 150 + i) % 5]);
}

void run(benchmark::State& state, bool drawn) {
    platform::Engine engine(config());
    if (!setUp(state, engine)) return;
    std::int64_t frame = 0;
    std::size_t matrices = 0;
    for (auto _ : state) {
        switchSome(engine, frame++);
        engine.step();
        if (drawn)
            for (const platform::ModelDraw& d : engine.service<platform::Renderer>().collectModelDraws())
                matrices += d.nodeMatrices->size();
    }
    if (drawn) state.counters["node_matrices"] = benchmark::Counter(static_cast<double>(matrices), benchmark::Counter::kAvgIterations);
}

void BM_HundredModelsGripHeadless(benchmark::State& state) { run(state, false); }
void BM_HundredModelsPosedForDrawing(benchmark::State& state) { run(state, true); }

std::size_t residentBytes() {
    std::ifstream in("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void loadAll(benchmark::State& state, bool decode) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(RIDGELINE_SOURCE_ASSETS) / "models"))
        if (e.path().extension() == ".glb") files.push_back(e.path());
    platform::ModelLoadOptions options;
    options.decodeTextures = decode;
    std::size_t kept = 0, bytes = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<const platform::ModelAsset>> models;
        const std::size_t before = residentBytes();
        bytes = 0;
        for (const auto& f : files) {
            std::string error;
            auto m = platform::loadModelFile(f, f.string(), options, &error);
            if (!m) {
                state.SkipWithError(error.c_str());
                return;
            }
            bytes += std::filesystem::file_size(f);
            models.push_back(std::move(m));
        }
        kept = residentBytes() - before;
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["resident_growth_MB"] = static_cast<double>(kept) / 1e6;
}

void BM_LoadEveryModelHeadless(benchmark::State& state) { loadAll(state, false); }
void BM_LoadEveryModelWithPictures(benchmark::State& state) { loadAll(state, true); }

BENCHMARK(BM_HundredModelsGripHeadless)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();
BENCHMARK(BM_HundredModelsPosedForDrawing)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();
BENCHMARK(BM_LoadEveryModelHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadEveryModelWithPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
