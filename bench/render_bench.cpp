// Frames a second of the showcase scene grown to 200 meshes, with its full canvas, in a 540 x 960
// window: a whole frame each time (events, the engine's step with its draw, present); and the
// same with the most point lights the meshes take (four blasts' flashes at once, held at full
// strength); and a hundred skinned, animated soldier models with their shadows, at 540 x 960 and
// at 1080 x 1920. Meant for Mesa's software renderer under a virtual display:
//   xvfb-run -a build/render_bench
// Without a display it reports that and measures nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Loader.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/PointLight.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

constexpr int kMeshes = 200;

// Fills the space behind the showcase's own objects with more primitives, in rows across the
// road, until the camera has `kMeshes` meshes to draw.
void growTo200Meshes(Engine& engine, Renderer& renderer) {
    const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                   PrimitiveMesh::Cylinder};
    Random& r = engine.random();
    for (int i = 0; static_cast<int>(renderer.collectMeshDraws().size()) < kMeshes; ++i) {
        SceneObject& o = engine.scene().createObject("Filler");
        o.transform().setPosition({static_cast<float>(i % 10) * 2.2f - 10, 0.5f, 14 + static_cast<float>(i / 10) * 3});
        o.transform().setRotation(euler(0, r.range(0.f, 360.f), 0));
        auto& m = o.addComponent<MeshRenderer>();
        m.mesh = kinds[i % 4];
        m.material()->color = Color{r.range(0.3f, 0.9f), r.range(0.3f, 0.8f), r.range(0.2f, 0.6f), 1};
    }
}

// Steady lights among the rows of meshes, as bright and as wide as a blast's flash.
void addFlashes(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject& o = engine.scene().createObject("Flash");
        o.transform().setPosition({static_cast<float>(i % 2) * 8 - 4, 1, 12 + static_cast<float>(i / 2) * 8});
        auto& light = o.addComponent<PointLight>();
        light.intensity = 3.5f;
        light.range = 12;
    }
}

// The showcase in a window of `w` x `h`, warmed up; nullptr (the benchmark skipped with why)
// when there is no display or the window does not open.
std::unique_ptr<Engine> openShowcase(benchmark::State& state, int w, int h) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run it under xvfb-run (this measures the GL renderer)");
        return nullptr;
    }
    EngineConfig config;
    config.headless = false;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    config.screenWidth = w;
    config.screenHeight = h;
    auto engine = std::make_unique<Engine>(config);
    if (!engine->loadSceneNow("showcase")) {
        state.SkipWithError(engine->lastError().c_str());
        return nullptr;
    }
    RenderConfig window;
    window.width = w;
    window.height = h;
    window.vsync = false;  // measure the renderer, not the refresh rate
    std::string error;
    if (!engine->service<Renderer>().openWindow(window, &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return engine;
}

// Whole frames until the benchmark's time is up, after ten to make textures and glyphs.
void runFrames(benchmark::State& state, Engine& engine) {
    Renderer& renderer = engine.service<Renderer>();
    for (int i = 0; i < 10; ++i) {
        renderer.pollEvents();
        engine.step(1.0f / 60.0f);
        renderer.present();
    }
    for (auto _ : state) {
        renderer.pollEvents();
        engine.step(1.0f / 60.0f);
        renderer.present();
    }
    const FrameStats& last = renderer.lastFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = last.meshes;
    state.counters["models"] = last.models;
    state.counters["ui_quads"] = last.uiQuads;
    state.counters["text_runs"] = last.textRuns;
    state.counters["particles"] = last.particles;
    state.counters["lights"] = last.lights;
}

void BM_ShowcaseFrame540x960(benchmark::State& state) {
    const auto engine = openShowcase(state, 540, 960);
    if (!engine) return;
    growTo200Meshes(*engine, engine->service<Renderer>());
    addFlashes(*engine, static_cast<int>(state.range(0)));
    runFrames(state, *engine);
}
BENCHMARK(BM_ShowcaseFrame540x960)->Arg(0)->Arg(Renderer::kMaxLights)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// A hundred skinned soldiers running in rows down the road beyond the showcase's own objects,
// each a little out of step, all casting shadows: the soldier model when it is there, else the
// test fixture (said in the counters: soldier 1 or 0).
void BM_SoldiersFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto engine = openShowcase(state, w, h);
    if (!engine) return;
    std::string error;
    bool soldier = true;
    auto model = engine->loader().loadModel("models/Soldier", &error);
    if (!model) {
        soldier = false;
        model = engine->loader().loadModel("models/Fixture", &error);
    }
    if (!model) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = engine->scene().createObject("Soldier");
        o.transform().setPosition({static_cast<float>(i % 10) * 1.6f - 7.2f, 0, 8 + static_cast<float>(i / 10) * 2.5f});
        o.transform().setRotation(euler(0, 180 + static_cast<float>(i % 7) * 10, 0));
        Animator& a = o.addComponent<Animator>();
        a.speed = 0.8f + static_cast<float>(i % 5) * 0.1f;
        a.play(soldier ? "run" : "idle");
        o.addComponent<ModelRenderer>().model = ModelRef{model, soldier ? "models/Soldier" : "models/Fixture"};
    }
    runFrames(state, *engine);
    state.counters["soldier"] = soldier;
}
BENCHMARK(BM_SoldiersFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
