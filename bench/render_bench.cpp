// Frames a second of the showcase scene grown to 200 meshes, with its full canvas, in a 540 x 960
// window: a whole frame each time (events, the engine's step with its draw, present); and the
// same with the most point lights the meshes take (four blasts' flashes at once, held at full
// strength). Meant for Mesa's software renderer under a virtual display:
//   xvfb-run -a build/render_bench
// Without a display it reports that and measures nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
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

void BM_ShowcaseFrame540x960(benchmark::State& state) {
    const int lights = static_cast<int>(state.range(0));
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run it under xvfb-run (this measures the GL renderer)");
        return;
    }
    EngineConfig config;
    config.headless = false;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    config.screenWidth = 540;
    config.screenHeight = 960;
    Engine engine(config);
    if (!engine.loadSceneNow("showcase")) {
        state.SkipWithError(engine.lastError().c_str());
        return;
    }
    Renderer& renderer = engine.service<Renderer>();
    RenderConfig window;
    window.width = 540;
    window.height = 960;
    window.vsync = false;  // measure the renderer, not the refresh rate
    std::string error;
    if (!renderer.openWindow(window, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    growTo200Meshes(engine, renderer);
    addFlashes(engine, lights);
    for (int i = 0; i < 10; ++i) {  // textures and glyphs made once, before the clock runs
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
    state.counters["ui_quads"] = last.uiQuads;
    state.counters["text_runs"] = last.textRuns;
    state.counters["particles"] = last.particles;
    state.counters["lights"] = last.lights;
}
BENCHMARK(BM_ShowcaseFrame540x960)->Arg(0)->Arg(Renderer::kMaxLights)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
