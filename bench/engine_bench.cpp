// Costs of the engine's core passes: per-frame hooks, instantiation, scene loading, routines.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

using namespace platform;

namespace {

class Ticker : public Component {
public:
    int ticks = 0;
    float speed = 1;
    Ref<Transform> target;
    static void describe(Fields<Ticker>& f) {
        f.field("speed", &Ticker::speed);
        f.field("target", &Ticker::target);
    }
    // The cast drops the fraction: the default speed of 1 adds 1, the 2 written by objectJson adds
    // 2, and 0.9 would add nothing.
    void onUpdate() override { ticks += static_cast<int>(speed); }
};
RIDGELINE_COMPONENT(Ticker)

std::string objectJson(int i, int children, int compsEach) {
    std::string comps;
    // Every target names the id o0, so the text needs an object made with i = 0; both callers
    // include one.
    for (int c = 0; c < compsEach; ++c)
        comps += std::string(c ? "," : "") + R"({"type": "Ticker", "speed": 2, "target": "#o0"})";
    // The object's closing brace is left off here so that a children list can still follow; the
    // return adds it.
    std::string s = R"({"id": "o)" + std::to_string(i) + R"(", "name": "Obj", "position": [1, 2, 3], "components": [)" + comps + "]";
    if (children > 0) {
        s += R"(, "children": [)";
        // Children get ids from i * 100 + 1 up, so root 0 with 19 children holds o0 to o19.
        // Passing 0 children ends the recursion after one level.
        for (int k = 0; k < children; ++k)
            s += std::string(k ? "," : "") + objectJson(i * 100 + k + 1, 0, compsEach);
        s += "]";
    }
    return s + "}";
}

void BM_UpdatePass10k(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = engine.scene().createObject("o");
        for (int c = 0; c < 10; ++c) o.addComponent<Ticker>();
    }
    engine.step();
    // Runs the update pass alone, not a whole step; 1,000 objects with 10 components each make the
    // 10,000 items counted per iteration.
    for (auto _ : state) engine.scene().runUpdates();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdatePass10k)->Unit(benchmark::kMicrosecond);

void BM_Instantiate20Objects40Components(benchmark::State& state) {
    Engine engine;
    // A root with 19 children, two components each.
    std::string error;
    auto t = engine.loader().compileText(R"({"object": )" + objectJson(0, 19, 2) + "}", "bench", false, &error);
    if (!t) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        SceneObject* root = engine.instantiate(*t, {0, 0, 0}, identityRotation());
        // Teardown stays off the clock, but it must happen each time or the scene would grow by 20
        // objects per iteration. No step runs in this loop, so the destructions are run by hand.
        state.PauseTiming();
        engine.destroy(*root);
        engine.scene().runDestructions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate20Objects40Components)->Unit(benchmark::kMicrosecond);

void BM_LoadScene500Objects(benchmark::State& state) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 500; ++i) text += std::string(i ? "," : "") + objectJson(i, 0, 1);
    text += "]}";
    for (auto _ : state) {
        // A fresh engine each time, so its construction and destruction are timed along with
        // compiling and building; only clearAll is left out.
        Engine engine;
        std::string error;
        auto t = engine.loader().compileText(text, "bench", true, &error);
        engine.loader().build(engine.scene(), *t);
        benchmark::DoNotOptimize(t);
        state.PauseTiming();
        engine.scene().clearAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond);

class Waiter : public Component {
public:
    Routine run() {
        // Never finishes, so the same 1,000 routines are still waiting at every resume.
        for (;;) co_await nextFrame();
    }
};

void BM_Resume1000Routines(benchmark::State& state) {
    Engine engine;
    SceneObject& o = engine.scene().createObject("w");
    auto& w = o.addComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) w.startRoutine(w.run());
    for (auto _ : state) {
        // Without a step to advance it, the frame count is moved on by hand so that each resume
        // falls in a new frame.
        ++engine.time().frameCount;
        engine.routines().resume();
    }
}
BENCHMARK(BM_Resume1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
