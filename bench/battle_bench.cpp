// Cost of one frame of the real game with the vehicles and explosives of the later levels beside
// 100 soldiers firing at the avatar in cover: 10 gun cars firing their bursts, 3 helicopters (a
// shipped level's own, from its file) flying in and lowering three rope soldiers each, and 20
// explosive barrels standing among the soldiers. The first benchmark is the same field without them, the frame to compare with.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/enemies/Copter.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Loader.h"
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
constexpr const char* kHelicopterLevel = "levels/Level12";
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

// The helicopter of a shipped level with its flight points, as that level's file declares them,
// compiled by the game's own loader; null (with `error`) when the level no longer has them.
std::shared_ptr<const platform::Template> LevelHelicopter(platform::Engine& engine, std::string& error) {
    const auto level = engine.loader().document(kHelicopterLevel, &error);
    if (!level) return nullptr;
    platform::Json flight = {{"object", {{"name", "HelicopterFlight"}, {"children", platform::Json::array()}}}};
    for (const platform::Json& child : level->at("object").value("children", platform::Json::array()))
        if (child.value("name", "") == "Helicopter" || child.value("name", "") == "HelicopterPoints")
            flight["object"]["children"].push_back(child);
    if (flight["object"]["children"].size() != 2) {
        error = std::string(kHelicopterLevel) + " has no Helicopter and HelicopterPoints";
        return nullptr;
    }
    return engine.loader().compileText(flight.dump(), std::string(kHelicopterLevel) + " helicopter", false, &error);
}

// One of the level's helicopters, moved so that it stops above the field, carrying rope soldiers
// hung as a helicopter wave hangs them; it sets off as the wave starts it.
bool AddCopter(platform::Engine& engine, int n, const platform::Template& flight, const platform::Template& soldier) {
    const float x = -20.0f + 20.0f * static_cast<float>(n);
    platform::SceneObject* root = engine.instantiate(flight, {0, 0, 0}, kNoTurn);
    platform::Transform* heli = root ? root->transform().find("Helicopter") : nullptr;
    platform::Transform* stop = root ? root->transform().find("HelicopterPoints/CopterStop") : nullptr;
    game::Copter* copter = heli ? heli->object().getComponent<game::Copter>() : nullptr;
    if (!copter || !stop) return false;
    root->transform().setPosition(Vec3{x, 12, 34} - stop->position());
    for (int k = 0; k < kRopeSoldiers; ++k) {
        game::EnemyBase* e = Spawn(engine, soldier, heli->position() + Vec3{1.2f, -2.2f, 0.8f * static_cast<float>(k)},
                                   game::EnemyBase::ENEMY_TYPE::SodierFromCop);
        if (!e) continue;
        e->StayInCop();
        e->transform().setParent(heli, true);
        copter->enemiesList.emplace_back(e);
    }
    copter->startRoutine(copter->ActiveCopIE());
    return true;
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
        std::string error;
        const auto flight = LevelHelicopter(engine, error);
        for (int n = 0; n < kCopters; ++n)
            if (!flight || !AddCopter(engine, n, *flight, *soldier)) {
                state.SkipWithError(flight ? "the level's helicopter has no Copter or stop point" : error.c_str());
                return false;
            }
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
