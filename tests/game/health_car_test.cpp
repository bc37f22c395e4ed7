// A gun car's health on a fixture car: the smoke stages by the fraction left, the wreck, the
// collider switched off at death and the whole car removed 3 s later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemyweapon_fixture.h"
#include "game/enemies/CarHealth.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/HitReceiver.h"

namespace {

using game::CarHealth;
using platform::Ref;
using platform::SceneObject;

// Counts the calls of Dead, so a test can tell a death handed over once from one repeated by later
// hits.
class CountingCar : public game::EnemyBase {
public:
    int deaths = 0;
    void Dead() override { ++deaths; }
};

// The health sits on the body below the car's root, as in a gun car.
constexpr const char* kCar = R"({"object": {"name": "Car", "children": [
  {"id": "body", "name": "Body", "position": [0, 1, 0], "components": [
     {"type": "BoxCollider", "size": [2, 1.5, 4]},
     {"type": "CarHealth", "totalHealth": 200, "fxDamage1": "#smoke1", "fxDamage2": "#smoke2",
      "fxDead": "#wreck", "carMesh": "#mesh", "boxCollider": "#body"}],
   "children": [
     {"id": "smoke1", "name": "Smoke1", "active": false},
     {"id": "smoke2", "name": "Smoke2", "active": false},
     {"id": "wreck", "name": "Wreck", "active": false},
     {"id": "mesh", "name": "Mesh"}]}]}})";

// SetUp only compiles the template; each test calls makeCar itself, so one test can build several
// cars in a row from the same template.
class FixtureCar : public damagetest::World {
protected:
    void SetUp() override {
        World::SetUp();
        std::string error;
        car = engine.loader().compileText(kCar, "FixtureCar.json", false, &error);
        ASSERT_TRUE(car) << error;
    }

    // Finds the body by its path from the scene's root, so the car before it must be gone first:
    // two cars would share the path "Car/Body". The controller is not in the template, so it is
    // added and wired here, before the first frame runs.
    void makeCar() {
        root = engine.instantiate(*car);
        body = engine.scene().findByPath("Car/Body");
        health = body->getComponent<CarHealth>();
        controller = &root->addComponent<CountingCar>();
        health->carController = controller;
        engine.step();  // full health is set before the first frame
    }

    bool shows(const char* name) { return engine.scene().findByPath(std::string("Car/Body/") + name)->activeSelf(); }

    // Goes through the message, as a shot does, and not straight to the health. The point lies on
    // the box's near face: the body stands at height 1 and its box is 4 deep, so that face is at z
    // = -2.
    void hit(float damage) {
        const game::DamageInfo info({0, 1, -2}, {0, 0, 1}, damage, body->getComponent<platform::Collider>(), nullptr);
        game::SendHitCallback(*body, info);
    }

    std::shared_ptr<const platform::Template> car;
    // Turns false once the car is removed, which is how the tests see the removal. The plain
    // pointers below do not, so they must not be read after that.
    Ref<SceneObject> root;
    SceneObject* body = nullptr;
    CarHealth* health = nullptr;
    CountingCar* controller = nullptr;
};

TEST_F(FixtureCar, SmokeStagesFollowTheFractionLeft) {
    struct Case {
        const char* name;
        std::vector<float> hits;  // of 200
        bool smoke1, smoke2;
    };
    // Each limit belongs to the stage it opens: 80 of 200 leaves 120, exactly 0.6, and shows the
    // first; 140 leaves 60, exactly 0.3, and shows the second.
    const Case cases[] = {
        {"at 0.7 nothing shows", {60}, false, false},
        {"at exactly 0.6 the first stage", {80}, true, false},
        {"at 0.5 the first stage", {100}, true, false},
        {"at exactly 0.3 the second stage", {140}, false, true},
        {"straight to 0.25 shows only the second stage", {150}, false, true},
        {"through 0.5 to 0.25 the first gives way to the second", {100, 50}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeCar();
        for (float d : c.hits) hit(d);
        EXPECT_EQ(shows("Smoke1"), c.smoke1);
        EXPECT_EQ(shows("Smoke2"), c.smoke2);
        EXPECT_FALSE(shows("Wreck"));
        EXPECT_TRUE(shows("Mesh"));
        EXPECT_FALSE(health->dead);
        // The old car goes before the next case calls makeCar, which looks the body up by path.
        engine.destroy(*root);
        engine.step();
    }
}

TEST_F(FixtureCar, AtZeroItBecomesAWreckThatShotsPassThroughAndGoesThreeSecondsLater) {
    makeCar();
    hit(100);  // first stage on
    hit(100);
    EXPECT_TRUE(health->dead);
    EXPECT_EQ(controller->deaths, 1);
    EXPECT_FALSE(shows("Smoke1"));
    EXPECT_FALSE(shows("Smoke2"));
    EXPECT_TRUE(shows("Wreck"));
    EXPECT_FALSE(shows("Mesh"));
    auto& physics = engine.service<platform::PhysicsWorld>();
    // The ray runs from z = -10 to 10 at the body's height, straight through where the box spans
    // -2 to 2, so a miss means the collider is off.
    EXPECT_FALSE(physics.raycast({0, 1, -10}, {0, 0, 1}, 20)) << "the wreck's collider is off";

    hit(50);  // ignored
    EXPECT_FLOAT_EQ(health->health(), 0);
    EXPECT_EQ(controller->deaths, 1);
    // The two runs bracket the delay: still there after 2.9 s, gone after 3.1 s.
    engine.runFor(2.9);
    EXPECT_TRUE(root);
    engine.runFor(0.2);
    EXPECT_FALSE(root) << "the root of the car's hierarchy, not only the body";
}

TEST_F(FixtureCar, AKillZoneWrecksItAtOnceWhateverTheStage) {
    makeCar();
    auto& physics = engine.service<platform::PhysicsWorld>();
    // Shows that this ray does hit a living car; without it, the miss in the wreck test could come
    // from a badly aimed ray.
    EXPECT_TRUE(physics.raycast({0, 1, -10}, {0, 0, 1}, 20));
    hit(150);  // second stage
    health->Kill();
    EXPECT_TRUE(health->dead);
    EXPECT_FALSE(shows("Smoke2"));
    EXPECT_TRUE(shows("Wreck"));
    EXPECT_FALSE(shows("Mesh"));
    EXPECT_EQ(controller->deaths, 1);
}

}  // namespace
