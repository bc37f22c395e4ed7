// Costs of the physics queries and of navigation, in levels of the game's size: ray casts and
// sphere overlaps against 300 colliders, the trigger pass with 200 moving triggers, the crowd
// update of 100 agents, and baking a 60 m x 200 m level with 80 obstacles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGround.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

constexpr float kLevelWidth = 60;    // x from -30 to 30
constexpr float kLevelLength = 200;  // z from 0 to 200

Vec3 randomPoint(Random& r, float yLow, float yHigh) {
    return {r.range(-kLevelWidth / 2, kLevelWidth / 2), r.range(yLow, yHigh), r.range(0.f, kLevelLength)};
}

Vec3 randomDirection(Random& r) {
    for (;;) {
        const Vec3 d{r.range(-1.f, 1.f), r.range(-0.3f, 0.3f), r.range(-1.f, 1.f)};
        if (glm::length(d) > 0.1f) return glm::normalize(d);
    }
}

// A level of `count` colliders: a third each boxes (cover, walls, crates), spheres and capsules
// (soldiers' heads and bodies), on a few layers, spread over the level.
void buildLevel(Engine& engine, int count) {
    Random& r = engine.random();
    for (int i = 0; i < count; ++i) {
        SceneObject& o = engine.scene().createObject("Thing");
        o.setLayer(i % 4 == 0 ? 9 : 0);
        o.transform().setPosition(randomPoint(r, 0.5f, 2.f));
        o.transform().setRotation(euler(0, r.range(0.f, 360.f), 0));
        switch (i % 3) {
            case 0: o.addComponent<BoxCollider>().setSize({r.range(0.5f, 4.f), r.range(0.5f, 3.f), r.range(0.5f, 4.f)}); break;
            case 1: o.addComponent<SphereCollider>().setRadius(r.range(0.2f, 1.2f)); break;
            default: {
                auto& c = o.addComponent<CapsuleCollider>();
                c.setRadius(0.35f);
                c.setHeight(1.8f);
            }
        }
    }
    engine.step();
}

void BM_Raycast300Colliders(benchmark::State& state) {
    Engine engine;
    buildLevel(engine, 300);
    Random& r = engine.random();
    std::vector<std::pair<Vec3, Vec3>> rays(4096);
    for (auto& [o, d] : rays) {
        o = randomPoint(r, 0.2f, 3.f);
        d = randomDirection(r);
    }
    auto& physics = engine.service<PhysicsWorld>();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& [o, d] = rays[i++ & 4095];
        const auto hit = physics.raycast(o, d, 60.f);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast300Colliders);

void BM_OverlapSphereRadius4(benchmark::State& state) {
    Engine engine;
    buildLevel(engine, 300);
    Random& r = engine.random();
    std::vector<Vec3> centres(4096);
    for (Vec3& c : centres) c = randomPoint(r, 0.5f, 2.f);
    auto& physics = engine.service<PhysicsWorld>();
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto hits = physics.overlapSphere(centres[i++ & 4095], 4.f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["found_each"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphereRadius4);

// Counts the contacts its object gets.
class ContactCounter : public Component {
public:
    static inline long contacts = 0;
    static void describe(Fields<ContactCounter>&) {}
    void onTriggerContact(Collider&) override { ++contacts; }
};
RIDGELINE_COMPONENT(ContactCounter)

// One frame of the trigger pass: 200 small fast triggers (bullets, 60 m/s) move, then the
// physics phase brings them up to date, sweeps them and calls back on new contacts.
void BM_TriggerPass200Moving100Colliders(benchmark::State& state) {
    Engine engine;
    buildLevel(engine, 100);
    Random& r = engine.random();
    struct Bullet {
        Transform* t;
        Vec3 velocity;
    };
    std::vector<Bullet> bullets;
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = engine.scene().createObject("Bullet");
        o.transform().setPosition(randomPoint(r, 0.5f, 2.f));
        auto& s = o.addComponent<SphereCollider>();
        s.setRadius(0.05f);
        s.setTrigger(true);
        o.addComponent<ContactCounter>();
        bullets.push_back({&o.transform(), randomDirection(r) * 60.f});
    }
    engine.step();
    constexpr float dt = 1.0f / 60.0f;
    ContactCounter::contacts = 0;
    for (auto _ : state) {
        for (Bullet& b : bullets) {
            Vec3 p = b.t->position() + b.velocity * dt;
            // Wrap round the level so the bullets keep flying through it.
            if (p.x < -kLevelWidth / 2 || p.x > kLevelWidth / 2 || p.z < 0 || p.z > kLevelLength) {
                p = randomPoint(r, 0.5f, 2.f);
                b.t->setPosition(p);  // a jump: no sweep
                continue;
            }
            b.t->setPosition(p);
        }
        engine.broadcast(FramePhase::Physics);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["contacts_per_frame"] =
        static_cast<double>(ContactCounter::contacts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriggerPass200Moving100Colliders)->Unit(benchmark::kMicrosecond);

// The ground of a 60 m x 200 m level and 80 obstacles (cars, walls, crates) on it, as a level
// template marks them.
void buildNavLevel(Engine& engine) {
    SceneObject& ground = engine.scene().createObject("Ground");
    ground.transform().setPosition({0, -0.5f, kLevelLength / 2});
    ground.addComponent<BoxCollider>().setSize({kLevelWidth, 1, kLevelLength});
    ground.addComponent<NavGround>();
    Random& r = engine.random();
    SceneObject& obstacles = engine.scene().createObject("Obstacles");
    obstacles.addComponent<NavObstacle>();
    for (int i = 0; i < 80; ++i) {
        SceneObject& o = engine.scene().createObject("Obstacle", &obstacles.transform());
        o.transform().setPosition({r.range(-26.f, 26.f), 1, r.range(4.f, 196.f)});
        o.transform().setRotation(euler(0, r.range(0.f, 180.f), 0));
        o.addComponent<BoxCollider>().setSize({r.range(0.8f, 5.f), 2, r.range(0.8f, 3.f)});
    }
}

void BM_CrowdUpdate100Agents(benchmark::State& state) {
    Engine engine;
    buildNavLevel(engine);
    auto& nav = engine.service<NavWorld>();
    if (!nav.bake()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    Random& r = engine.random();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = engine.scene().createObject("Soldier");
        // Spread along a band of the level, as the soldiers of a few waves stand.
        o.transform().setPosition({r.range(-25.f, 25.f), 0, r.range(20.f, 80.f)});
        agents.push_back(&o.addComponent<NavAgent>());
    }
    engine.step();
    for (NavAgent* a : agents) a->setDestination({r.range(-25.f, 25.f), 0, r.range(20.f, 80.f)});
    engine.step();
    int onMesh = 0;
    for (NavAgent* a : agents) onMesh += a->isOnNavMesh();
    constexpr float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        // Arrivals get a new destination so the crowd keeps walking.
        for (NavAgent* a : agents)
            if (!a->hasPath()) a->setDestination({r.range(-25.f, 25.f), 0, r.range(20.f, 80.f)});
        engine.time().dt = dt;
        nav.onPhase(FramePhase::AfterUpdate, engine);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["agents_on_mesh"] = onMesh;
}
BENCHMARK(BM_CrowdUpdate100Agents)->Unit(benchmark::kMicrosecond);

void BM_Bake60x200With80Obstacles(benchmark::State& state) {
    Engine engine;
    buildNavLevel(engine);
    auto& nav = engine.service<NavWorld>();
    for (auto _ : state) {
        const bool baked = nav.bake();
        benchmark::DoNotOptimize(baked);
        if (!baked) {
            state.SkipWithError("no navigation mesh");
            return;
        }
    }
}
BENCHMARK(BM_Bake60x200With80Obstacles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
