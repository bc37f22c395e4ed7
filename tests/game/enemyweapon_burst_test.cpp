// Enemy bursts and flights: when the projectiles leave, where they aim, how far they fly, and
// that a burst outlives its owner's state but not the gun's object.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "enemyweapon_fixture.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/trace/Trace.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/ParticleEffect.h"

namespace {

using game::EnemyWeapon;
using game::ProjectileEnemy;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

// Notes where its object is after every frame's moves, before the frame's removals.
class Track : public platform::Component {
public:
    // Belongs to the test. It must be set before the next frame, as the update uses it unchecked,
    // and must outlive the tracked object.
    std::vector<Vec3>* positions = nullptr;
    void onLateUpdate() override { positions->push_back(transform().position()); }
};

// One gun at (0, 1.5, 0) with its muzzle half a unit ahead, in a world where nothing else is
// placed. Tests change the burst settings before firing.
class Bursts : public damagetest::World {
protected:
    void SetUp() override {
        World::SetUp();
        gunObject = &engine.scene().createObject("Gun");
        gunObject->transform().setPosition({0, 1.5f, 0});
        SceneObject& muzzle = engine.scene().createObject("FirePos", &gunObject->transform());
        // Puts the muzzle at (0, 1.5, 0.5) in the world. The offset lets a test tell a value taken
        // from the gun from one taken from the muzzle.
        muzzle.transform().setLocalPosition({0, 0, 0.5f});
        flash = &muzzle.addComponent<platform::ParticleEffect>();
        flash->count = 5;
        gun = &gunObject->addComponent<EnemyWeapon>();
        std::string error;
        gun->bulletTemplate.asset = engine.loader().loadTemplate("templates/enemies/EnemyBullet", &error);
        ASSERT_TRUE(gun->bulletTemplate) << error;
        gun->bulletTemplate.path = "templates/enemies/EnemyBullet";
        gun->gunFirePos = &muzzle.transform();
        gun->gunMuzzle = {flash};
        // Three projectiles 0.2 s apart leave at 0, 0.2 and 0.4 s, so a run of half a second sees
        // a whole burst.
        gun->totalBulletsInRay = 3;
        gun->bulletFireRate = 0.2f;
    }

    // Searches the scene anew on every call. The pointers are good only until a projectile is
    // removed, so tests that step the engine past that hold a Ref instead.
    std::vector<ProjectileEnemy*> inFlight() {
        std::vector<ProjectileEnemy*> out;
        for (SceneObject* o : engine.scene().objects())
            if (auto* p = o->getComponent<ProjectileEnemy>()) out.push_back(p);
        return out;
    }

    // Steps frame by frame, noting the simulated time (since the start) at which each leaves.
    std::vector<double> departures(double seconds) {
        const double start = engine.time().now;
        // Projectiles already in the air count as having left at time 0.
        std::vector<double> at(inFlight().size(), 0.0);
        while (engine.time().now - start < seconds) {
            engine.step();
            // Growing the vector fills just the new places with the current time and keeps the
            // earlier ones: {0} becomes {0, 0.2} when the second appears. This holds while no
            // projectile ends, since a removal would shrink the list and drop a time.
            at.resize(inFlight().size(), engine.time().now - start);
        }
        return at;
    }

    SceneObject* gunObject = nullptr;
    EnemyWeapon* gun = nullptr;
    platform::ParticleEffect* flash = nullptr;
};

TEST_F(Bursts, ProjectilesLeaveAtOnceAndThenAtTheFireRate) {
    std::vector<nlohmann::json> shots;
    // The fields are copied, because the checks read them after the frames that sent them.
    game::addTraceListener(engine, {"enemy_shot"},
                           [&shots](std::string_view, const nlohmann::json& fields) { shots.push_back(fields); });
    gun->FireBullet({0, 1.65f, 40});
    EXPECT_EQ(inFlight().size(), 1u) << "the first leaves in the call itself";
    EXPECT_TRUE(flash->isPlaying());
    const std::vector<double> at = departures(1.0);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_DOUBLE_EQ(at[0], 0);
    EXPECT_NEAR(at[1], 0.2, 1e-4);
    EXPECT_NEAR(at[2], 0.4, 1e-4);
    // Each projectile is one "enemy_shot": what it is, from the muzzle, at the target.
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0]["projectile"], "templates/enemies/EnemyBullet");
    EXPECT_EQ(shots[0]["from"], (nlohmann::json{0.0, 1.5, 0.5}));
    // The height is written as 1.65f because the float is widened to double in the JSON, and a
    // plain 1.65 would not compare equal. The 1.5 and 0.5 above are exact in both types.
    EXPECT_EQ(shots[2]["target"], (nlohmann::json{0.0, 1.65f, 40.0}));
    EXPECT_TRUE(shots[0]["id"].is_null()) << "a gun on no enemy";
}

TEST_F(Bursts, AnEmptyBurstStillFlashes) {
    gun->totalBulletsInRay = 0;
    gun->FireBullet({0, 1.65f, 40});
    EXPECT_TRUE(flash->isPlaying());
    engine.runFor(0.5);
    EXPECT_TRUE(inFlight().empty());
}

TEST_F(Bursts, AGunWithoutMuzzleEffectsFiresWithoutThem) {
    // The effect stays in the scene and is merely unlisted, so its silence shows that the gun
    // plays what its list holds.
    gun->gunMuzzle.clear();
    gun->FireBullet({0, 1.65f, 40});
    EXPECT_FALSE(flash->isPlaying());
    EXPECT_EQ(inFlight().size(), 1u);
}

TEST_F(Bursts, EachProjectileStartsAtTheMuzzleAndLooksFromTheGunToTheTarget) {
    const Vec3 target{3, 1.65f, 20};
    gun->FireBullet(target);
    ProjectileEnemy* p = inFlight().front();
    const Vec3 muzzle{0, 1.5f, 0.5f};
    EXPECT_NEAR(glm::distance(p->transform().position(), muzzle), 0, 1e-5);
    EXPECT_NEAR(glm::distance(p->InitPos(), muzzle), 0, 1e-5);
    // The direction is that of (3, 0.15, 20). Measured from the muzzle it would be (3, 0.15,
    // 19.5), about 0.004 away once normalized, which the tolerance of 1e-4 tells apart.
    const Vec3 expected = glm::normalize(target - Vec3{0, 1.5f, 0});  // from the gun, not the muzzle
    EXPECT_NEAR(glm::distance(p->transform().forward(), expected), 0, 1e-4);
}

TEST_F(Bursts, ASecondBurstRunsAlongsideAndBothAimAtTheLatestTarget) {
    gun->FireBullet({0, 1.65f, 40});
    // One frame is shorter than the 0.2 s between projectiles, so just one has left when the
    // target changes.
    engine.step();
    gun->FireBullet({10, 1.65f, 40});
    engine.runFor(0.5);
    const auto all = inFlight();
    ASSERT_EQ(all.size(), 6u);
    int towardsLatest = 0;
    for (ProjectileEnemy* p : all)
        if (p->TargetPos().x > 5) ++towardsLatest;
    EXPECT_EQ(towardsLatest, 5) << "only the first left before the target changed";
}

TEST_F(Bursts, ABurstStopsOnlyWithTheGunsObject) {
    gun->FireBullet({0, 1.65f, 40});
    // At 0.25 s the projectiles of 0 and 0.2 s are out and the third is due at 0.4 s. The two in
    // the air are objects of their own and survive the gun.
    engine.runFor(0.25);
    EXPECT_EQ(inFlight().size(), 2u);
    engine.destroy(*gunObject);
    engine.runFor(0.5);
    EXPECT_EQ(inFlight().size(), 2u) << "no third projectile from a gun that is gone";
}

TEST_F(Bursts, TheFlightEndsTenUnitsPastTheAimPoint) {
    std::vector<nlohmann::json> ends;
    game::addTraceListener(engine, {"projectile_end"},
                           [&ends](std::string_view, const nlohmann::json& fields) { ends.push_back(fields); });
    gun->totalBulletsInRay = 1;
    const Vec3 muzzle{0, 1.5f, 0.5f};
    // The aim point is 20 units from the muzzle, so with ten more the flight is 30 units long and
    // ends at z = 30.5.
    const Vec3 target = muzzle + Vec3{0, 0, 20};
    gun->FireBullet(target);
    Ref<ProjectileEnemy> p = inFlight().front();
    EXPECT_NEAR(glm::distance(p->TargetPos(), muzzle + Vec3{0, 0, 30}), 0, 1e-4);
    const float speed = p->speed;
    ASSERT_GT(speed, 0);
    std::vector<Vec3> path;
    // The list is needed because the projectile is gone by the time of the checks; its last entry
    // is the position in the frame of its removal.
    p->object().addComponent<Track>().positions = &path;
    const double flight = 30.0 / speed;
    while (p && engine.time().now < flight + 1) engine.step();
    EXPECT_FALSE(p) << "it removed itself at the end of its flight";
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["kind"], "enemy");
    EXPECT_EQ(ends[0]["why"], "arrived");
    EXPECT_NEAR(ends[0]["at"][2].get<float>(), 30.5f, 1e-3);
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(glm::distance(path.back(), muzzle + Vec3{0, 0, 30}), 0, 1e-3) << "exactly at the end, not past it";
    EXPECT_NEAR(engine.time().now, flight, 1.5 / 60) << "it goes in the frame it gets there";
}

TEST_F(Bursts, AnAimPointOnTheMuzzleGivesNoDirectionAndEndsAtOnce) {
    gun->totalBulletsInRay = 1;
    // Aim point and muzzle coincide, so the direction has zero length. Normalizing that would give
    // NaN, which the distance check below would not pass; instead the end point stays on the
    // muzzle and one step finishes the flight.
    gun->FireBullet({0, 1.5f, 0.5f});
    Ref<ProjectileEnemy> p = inFlight().front();
    EXPECT_NEAR(glm::distance(p->TargetPos(), Vec3{0, 1.5f, 0.5f}), 0, 1e-5);
    engine.step();
    EXPECT_FALSE(p);
}

TEST_F(Bursts, ProjectilesPassThroughScenery) {
    gun->totalBulletsInRay = 1;
    SceneObject& wall = engine.scene().createObject("Wall");
    wall.transform().setPosition({0, 1.5f, 8});
    wall.addComponent<platform::BoxCollider>().setSize({4, 4, 0.5f});
    makePlayer({0, 0, 30});
    gun->FireBullet({0, 1.65f, 30});
    Ref<ProjectileEnemy> p = inFlight().front();
    // The wall reaches from z = 7.75 to 8.25. Passing z = 9 from the muzzle at 0.5 within half a
    // second takes a speed above 17 units a second, so a slower bullet template would need a
    // longer run.
    engine.runFor(0.5);
    ASSERT_TRUE(p);
    EXPECT_GT(p->transform().position().z, 9) << "through the wall";
    EXPECT_FLOAT_EQ(gm->currentPlayerHP, 100);
}

TEST_F(Bursts, ATemplateWithoutTheProjectileIsReportedAndLeavesNothing) {
    std::string error;
    gun->bulletTemplate.asset = engine.loader().compileText(R"({"object": {"name": "Pebble"}})", "Pebble.json", false, &error);
    gun->bulletTemplate.path = "templates/Pebble";
    // Capturing begins after the template is compiled, so the one line counted below comes from
    // firing.
    platform::CaptureLog log(engine.log());
    gun->FireBullet({0, 1.65f, 40});
    // Long enough for all three departure times, so a report per projectile would show up as three
    // lines.
    engine.runFor(0.5);
    EXPECT_EQ(engine.scene().findByName("Pebble"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << "reported once, not per projectile";
    EXPECT_TRUE(log.contains("has no ProjectileEnemy"));
}

TEST_F(Bursts, EveryProjectileIsHeardFromTheGunAndASilentGunPlaysNothing) {
    gun->FireBullet({0, 1.65f, 40});
    engine.runFor(1.0);
    EXPECT_EQ(engine.service<platform::Audio>().totalPlays(), 0) << "a gun without a fire sound";

    std::vector<Vec3> heardAt;
    // Set after the silent burst, so it notes the second burst alone. A sound played without a
    // position is noted as (-1, -1, -1), which fails the distance check below.
    engine.service<platform::Audio>().setPlayObserver(
        [&heardAt](std::string_view, const Vec3* at, const SceneObject*) { heardAt.push_back(at ? *at : Vec3{-1}); });
    platform::AudioSource& sound = gunObject->addComponent<platform::AudioSource>();
    sound.clip.name = "enemy_rifle";
    sound.spatial = true;
    gun->fireSound = &sound;
    gun->FireBullet({0, 1.65f, 40});
    engine.runFor(1.0);
    EXPECT_EQ(engine.service<platform::Audio>().playCount("enemy_rifle"), 3) << "one for each of the burst's three";
    ASSERT_EQ(heardAt.size(), 3u);
    EXPECT_NEAR(glm::distance(heardAt[0], Vec3{0, 1.5f, 0}), 0, 1e-5) << "heard where the gun is";
}

// Each enemy gun of the game is heard, and no two kinds sound the same.
TEST_F(Bursts, TheGameEnemiesGunsEachHaveTheirOwnFireSound) {
    // A set keeps equal names once, so two guns sharing a clip would leave fewer than four
    // entries.
    std::set<std::string> clips;
    for (const char* resource : {"templates/enemies/Soldier", "templates/enemies/Sniper", "templates/enemies/RocketSoldier",
                                 "templates/vehicles/GunCar"}) {
        SCOPED_TRACE(resource);
        const auto t = load(resource);
        ASSERT_TRUE(t);
        SceneObject* root = engine.instantiate(*t);
        ASSERT_NE(root, nullptr);
        // The gun may hang anywhere below the root, as it does when a model's hand carries it.
        const EnemyWeapon* weapon = root->getComponentInChildren<EnemyWeapon>();
        ASSERT_NE(weapon, nullptr);
        ASSERT_TRUE(static_cast<bool>(weapon->fireSound));
        EXPECT_NE(platform::SoundBank::instance().find(weapon->fireSound->clip.name), nullptr) << weapon->fireSound->clip.name;
        clips.insert(weapon->fireSound->clip.name);
    }
    EXPECT_EQ(clips.size(), 4u);
}

}  // namespace
