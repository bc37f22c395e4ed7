// Cost of one frame of the real game with 100 soldiers on the field, each cycling between looking,
// reloading and firing bursts at the avatar in cover, so that many bullets are always in flight.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {

constexpr int kRows = 10;
constexpr int kColumns = 10;

int bulletsInFlight(platform::Engine& engine) {
    int n = 0;
    for (const platform::SceneObject* o : engine.scene().objects())
        if (o->getComponent<game::ProjectileEnemy>()) ++n;
    return n;
}

void BM_HundredSoldiersFiring(benchmark::State& state) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    if (!engine.loadSceneNow("main")) {
        state.SkipWithError("the main scene does not load");
        return;
    }
    const auto soldier = engine.loadTemplate("templates/enemies/Soldier");
    if (!soldier) {
        state.SkipWithError("no soldier template");
        return;
    }
    game::GameManager::instance->TapToPlay();
    engine.runFor(4.0);  // the avatar walks to its first cover

    // Soldiers without a patrol point stay where they stand and keep cycling there.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const platform::Vec3 at{-9.0f + 2.0f * static_cast<float>(c), 0.0f, 18.0f + 2.0f * static_cast<float>(r)};
            platform::SceneObject* o = engine.instantiate(*soldier, at, platform::Quat{1, 0, 0, 0});
            auto* enemy = o ? o->getComponent<game::EnemyBase>() : nullptr;
            if (!enemy) continue;
            enemy->currentType = game::EnemyBase::ENEMY_TYPE::Soldier;
            if (auto* health = enemy->enemyHealth.get()) health->InitHP();
            enemy->Init();
        }
    engine.runFor(5.0);  // until bursts overlap

    std::int64_t bullets = 0;
    for (auto _ : state) {
        engine.step();
        state.PauseTiming();
        bullets += bulletsInFlight(engine);
        state.ResumeTiming();
    }
    state.counters["bullets_in_flight"] = benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HundredSoldiersFiring)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
