// Cost of one frame of the real game with the vehicles and explosives of the later levels beside
// 100 soldiers firing at the avatar in cover: 10 gun cars firing their bursts, 3 helicopters
// flying in and lowering three rope soldiers each, and 20 explosive barrels standing among the
// soldiers. The first benchmark is the same field without them, the frame to compare with.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/enemies/Copter.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/enemies/Rope.h"
#include "game/flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// The measured frame, kept out of line so that an instruction count can be limited to it
// (valgrind --tool=callgrind --toggle-collect=measuredFrame*).
[[gnu::noinline]] void measuredFrame(platform::Engine& engine) { engine.step(); }

using platform::Vec3;

constexpr int kRows = 10;
constexpr int kColumns = 10;
constexpr int kCars = 10;
constexpr int kCopters = 3;
constexpr int kRopeSoldiers = 3;
constexpr int kRopeSegments = 16;
constexpr int kBarrels = 20;

const platform::Quat kNoTurn{1, 0, 0, 0};

game::EnemyBase* Spawn(platform::Engine& engine, const platform::Template& t, Vec3 at, game::EnemyBase::ENEMY_TYPE type) {
    platform::SceneObject* o = engine.instantiate(t, at, kNoTurn);
    auto* enemy = o ? o->getComponent<game::EnemyBase>() : nullptr;
    if (!enemy) return nullptr;
    enemy->currentType = type;
    if (auto* health = enemy->enemyHealth.get()) health->InitHP();
    return enemy;
}

platform::Transform& Point(platform::Engine& engine, const std::string& name, Vec3 at) {
    platform::SceneObject& p = engine.scene().createObject(name);
    p.transform().setPosition(at);
    return p.transform();
}

// A helicopter as the levels build it (body, rotor, a rope of segments, three flight points),
// carrying its rope soldiers; it sets off at once.
void AddCopter(platform::Engine& engine, int n, const platform::Template& soldier) {
    const std::string name = "Helicopter" + std::to_string(n);
    const float x = -20.0f + 20.0f * static_cast<float>(n);
    const Vec3 start{x + 30, 16, 70}, stop{x, 12, 34};
    platform::SceneObject& heli = engine.scene().createObject(name);
    heli.transform().setPosition(start);
    if (const auto body = engine.loadTemplate("templates/vehicles/HelicopterBody"))
        engine.instantiate(*body, start, kNoTurn, &heli.transform());
    platform::SceneObject& rotor = engine.scene().createObject("Rotor", &heli.transform());
    if (const auto blades = engine.loadTemplate("templates/vehicles/Rotor"))
        engine.instantiate(*blades, start, kNoTurn, &rotor.transform());
    platform::SceneObject& ropeObject = engine.scene().createObject("Rope", &heli.transform());
    auto& rope = ropeObject.addComponent<game::Rope>();
    const auto segment = engine.loadTemplate("templates/vehicles/RopeSegment");
    for (int i = 0; segment && i < kRopeSegments; ++i)
        if (platform::SceneObject* s = engine.instantiate(*segment, start, kNoTurn, &ropeObject.transform()))
            rope.ts.emplace_back(&s->transform());
    auto& copter = heli.addComponent<game::Copter>();
    copter.swing = &rotor.transform();
    copter.rope = &rope;
    copter.copStartPos = &Point(engine, name + "Start", start);
    copter.copStopPos = &Point(engine, name + "Stop", stop);
    copter.copLeavePos = &Point(engine, name + "Leave", {x - 40, 18, 90});
    for (int k = 0; k < kRopeSoldiers; ++k) {
        game::EnemyBase* e = Spawn(engine, soldier, start + Vec3{1.2f, -2.2f, 0.8f * static_cast<float>(k)},
                                   game::EnemyBase::ENEMY_TYPE::SodierFromCop);
        if (!e) continue;
        e->StayInCop();
        e->transform().setParent(&heli.transform(), true);
        copter.enemiesList.emplace_back(e);
    }
    copter.ActiveCop();
}

int Count(platform::Engine& engine, bool (*is)(const platform::SceneObject&)) {
    int n = 0;
    for (const platform::SceneObject* o : engine.scene().objects())
        if (!o->destroyed() && is(*o)) ++n;
    return n;
}

// The main scene with the avatar in its first cover, 100 soldiers firing at it and, with
// `vehicles`, the cars, helicopters and barrels; false (and the benchmark skipped) when
// something does not load.
bool SetUpField(benchmark::State& state, platform::Engine& engine, bool vehicles) {
    if (!engine.loadSceneNow("main")) {
        state.SkipWithError("the main scene does not load");
        return false;
    }
    const auto soldier = engine.loadTemplate("templates/enemies/Soldier");
    const auto car = engine.loadTemplate("templates/vehicles/GunCar");
    const auto barrel = engine.loadTemplate("templates/props/ExplosiveBarrel");
    if (!soldier || !car || !barrel) {
        state.SkipWithError("a template does not load");
        return false;
    }
    game::GameManager& gm = *game::GameManager::instance;
    gm.TapToPlay();
    gm.currentPlayerHP = gm.playerHPMax = 1e9f;  // the avatar lives through it, so that everyone fires on
    engine.runFor(4.0);  // the avatar walks to its first cover

    // Soldiers without a patrol point stay where they stand and keep cycling there.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const Vec3 at{-9.0f + 2.0f * static_cast<float>(c), 0.0f, 18.0f + 2.0f * static_cast<float>(r)};
            if (game::EnemyBase* e = Spawn(engine, *soldier, at, game::EnemyBase::ENEMY_TYPE::Soldier)) e->Init();
        }
    if (vehicles) {
        for (int i = 0; i < kCars; ++i)
            Spawn(engine, *car, {-22.5f + 5.0f * static_cast<float>(i), 0, 42}, game::EnemyBase::ENEMY_TYPE::CarWithGun);
        for (int i = 0; i < kBarrels; ++i) {
            platform::SceneObject* b = engine.instantiate(*barrel, {-9.0f + static_cast<float>(i), 0.6f, 17.0f + 2.0f * static_cast<float>(i % 2)}, kNoTurn);
            if (b) b->transform().setLocalScale({0.8f, 0.6f, 0.8f});
        }
        for (int n = 0; n < kCopters; ++n) AddCopter(engine, n, *soldier);
    }
    engine.runFor(5.0);  // until bursts overlap; the helicopters are on their way in
    return true;
}

void RunField(benchmark::State& state, bool vehicles) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    if (!SetUpField(state, engine, vehicles)) return;
    std::int64_t bullets = 0;
    for (auto _ : state) {  // 10 s: the flights in, the drops, the landings
        measuredFrame(engine);
        state.PauseTiming();
        bullets += Count(engine, [](const platform::SceneObject& o) { return o.getComponent<game::ProjectileEnemy>() != nullptr; });
        state.ResumeTiming();
    }
    state.counters["bullets_in_flight"] = benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
    state.counters["colliders"] = static_cast<double>(engine.service<platform::PhysicsWorld>().colliderCount());
    state.counters["still_hanging"] = Count(engine, [](const platform::SceneObject& o) {
        const auto* e = o.getComponent<game::EnemyBase>();
        return e && e->currentType == game::EnemyBase::ENEMY_TYPE::SodierFromCop && o.transform().parent() != nullptr;
    });
}

void BM_HundredSoldiers(benchmark::State& state) { RunField(state, false); }
void BM_HundredSoldiersWithCarsHelicoptersAndBarrels(benchmark::State& state) { RunField(state, true); }

BENCHMARK(BM_HundredSoldiers)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();
BENCHMARK(BM_HundredSoldiersWithCarsHelicoptersAndBarrels)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
