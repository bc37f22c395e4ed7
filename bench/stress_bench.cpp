// Cost of one frame of the real game with 100 soldiers on the field, each cycling between looking,
// reloading and firing bursts at the avatar in cover, so that many bullets are always in flight.
// The second field adds 300 static boxes of scenery and one line-of-sight ray per soldier per
// frame, cast from each soldier's own update, in between the moves of everything else.
// The two bare-loop benchmarks run the same fields (copied from the game's, after the same
// set-up) as plain loops with no engine: the yardstick of the game's own overhead.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BareField.h"

#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ShapeTests.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// The measured frame, kept out of line so that an instruction count can be limited to it
// (valgrind --tool=callgrind --toggle-collect=measuredFrame*).
[[gnu::noinline]] void measuredFrame(platform::Engine& engine) { engine.step(); }
[[gnu::noinline]] void measuredFrame(bare::Field& field, float dt) { field.step(dt); }

constexpr int kRows = 10;
constexpr int kColumns = 10;
constexpr int kBoxRows = 15;
constexpr int kBoxColumns = 20;

std::int64_t raysCast = 0;

// Looks at the avatar's chest from eye height, as a soldier deciding whether it can see it would.
class LineOfSight : public platform::Component {
public:
    void onUpdate() override {
        game::GameManager* gm = game::GameManager::instance;
        if (!gm || !gm->player) return;
        const platform::Vec3 eye = transform().position() + platform::Vec3{0, 1.6f, 0};
        const platform::Vec3 chest = gm->player->transform().position() + platform::Vec3{0, 1.2f, 0};
        engine().service<platform::PhysicsWorld>().raycast(eye, chest - eye, glm::length(chest - eye));
        ++raysCast;
    }
};

int bulletsInFlight(platform::Engine& engine) {
    int n = 0;
    for (const platform::SceneObject* o : engine.scene().objects())
        if (o->getComponent<game::ProjectileEnemy>()) ++n;
    return n;
}

// The main scene with the avatar in its first cover and 100 soldiers firing at it; false (and the
// benchmark skipped) when the scene does not load.
bool setUpField(benchmark::State& state, platform::Engine& engine, bool scenery) {
    if (!engine.loadSceneNow("main")) {
        state.SkipWithError("the main scene does not load");
        return false;
    }
    const auto soldier = engine.loadTemplate("templates/enemies/Soldier");
    if (!soldier) {
        state.SkipWithError("no soldier template");
        return false;
    }
    if (scenery) {
        // Crates either side of the firing lane, clear of the soldiers and their bullets.
        for (int r = 0; r < kBoxRows; ++r)
            for (int c = 0; c < kBoxColumns; ++c) {
                platform::SceneObject& box = engine.scene().createObject("Crate");
                const float side = c < kBoxColumns / 2 ? -1.0f : 1.0f;
                const float x = side * (14.0f + 2.5f * static_cast<float>(c % (kBoxColumns / 2)));
                box.transform().setPosition({x, 0.6f, -10.0f + 4.0f * static_cast<float>(r)});
                box.addComponent<platform::BoxCollider>().setSize({1.2f, 1.2f, 1.2f});
            }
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
            if (scenery) o->addComponent<LineOfSight>();
        }
    engine.runFor(5.0);  // until bursts overlap
    return true;
}

void runField(benchmark::State& state, bool scenery) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    if (!setUpField(state, engine, scenery)) return;
    std::int64_t bullets = 0;
    raysCast = 0;
    for (auto _ : state) {
        measuredFrame(engine);
        state.PauseTiming();
        bullets += bulletsInFlight(engine);
        state.ResumeTiming();
    }
    state.counters["bullets_in_flight"] = benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
    state.counters["colliders"] = static_cast<double>(engine.service<platform::PhysicsWorld>().colliderCount());
    if (scenery) state.counters["rays_per_frame"] = benchmark::Counter(static_cast<double>(raysCast), benchmark::Counter::kAvgIterations);
}

// The game's field after its set-up, as plain data: every solid collider's bounds, the soldiers
// where they stand with their muzzles, and the timings of their templates.
bare::Field bareCopy(platform::Engine& engine, bool sightRays) {
    std::vector<bare::Box> solids;
    std::vector<bare::Field::Soldier> soldiers;
    int avatarBox = -1;
    platform::Vec3 avatar{0.f};
    for (const platform::SceneObject* o : engine.scene().objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const platform::Collider* c : o->getComponents<platform::Collider>()) {
            if (!c->inWorld() || c->isTrigger()) continue;
            const platform::PlacedShape p = c->placedShape();
            const platform::Aabb b = platform::shapeBounds(p.shape, p.pose);
            if (c->compareTag("Player") && avatarBox < 0) avatarBox = static_cast<int>(solids.size());
            solids.push_back({b.min, b.max});
        }
    }
    avatar = game::GameManager::instance->player->transform().position();
    for (const platform::SceneObject* o : engine.scene().objects()) {
        const auto* enemy = o->destroyed() ? nullptr : o->getComponent<game::EnemyController>();
        if (!enemy || !enemy->enemyWeapon || !enemy->enemyWeapon->gunFirePos) continue;
        bare::Field::Soldier s;
        s.at = o->transform().position();
        s.facing = o->transform().rotation();
        s.muzzle = glm::inverse(s.facing) * (enemy->enemyWeapon->gunFirePos->position() - s.at);
        s.looks = sightRays && o->getComponent<LineOfSight>() != nullptr;
        soldiers.push_back(s);
    }
    // Each soldier's own body: the solid whose bounds hold its feet.
    for (bare::Field::Soldier& s : soldiers)
        for (std::size_t i = 0; i < solids.size(); ++i)
            if (static_cast<int>(i) != avatarBox && glm::all(glm::lessThanEqual(solids[i].min, s.at + platform::Vec3{0, 0.5f, 0})) &&
                glm::all(glm::lessThanEqual(s.at + platform::Vec3{0, 0.5f, 0}, solids[i].max))) {
                s.body = static_cast<int>(i);
                break;
            }
    return bare::Field(std::move(soldiers), avatar, avatarBox, std::move(solids));
}

void runBareField(benchmark::State& state, bool scenery) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    if (!setUpField(state, engine, scenery)) return;
    // Placed as the game's soldiers are at their creation, then the same 5 s until bursts overlap.
    bare::Field field = bareCopy(engine, scenery);
    const float dt = engine.time().dt;
    for (int i = 0; i < 300; ++i) field.step(dt);
    std::int64_t bullets = 0;
    const std::int64_t raysBefore = field.rays();
    for (auto _ : state) {
        measuredFrame(field, dt);
        bullets += static_cast<std::int64_t>(field.bulletsInFlight());
        benchmark::DoNotOptimize(field);
    }
    state.counters["bullets_in_flight"] = benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
    // What the field's queries found, so that none of them is work thrown away.
    state.counters["hits"] = static_cast<double>(field.hits());
    state.counters["covered"] = static_cast<double>(field.covered());
    if (scenery) state.counters["blocked"] = static_cast<double>(field.blocked());
    if (scenery) state.counters["rays_per_frame"] = benchmark::Counter(static_cast<double>(field.rays() - raysBefore), benchmark::Counter::kAvgIterations);
}

void BM_HundredSoldiersFiring(benchmark::State& state) { runField(state, false); }
void BM_HundredSoldiersFiringAmongCrates(benchmark::State& state) { runField(state, true); }

void BM_BareLoop(benchmark::State& state) { runBareField(state, false); }
void BM_BareLoopAmongCrates(benchmark::State& state) { runBareField(state, true); }

BENCHMARK(BM_HundredSoldiersFiring)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();
BENCHMARK(BM_HundredSoldiersFiringAmongCrates)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();

BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();
BENCHMARK(BM_BareLoopAmongCrates)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
