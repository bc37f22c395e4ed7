// What enemy projectiles do to the player: a rocket by the player's state (the cover rule) and
// only once, a plain bullet in any state, removed at its first contact; other tags are ignored.
#include <gtest/gtest.h>

#include <string>

#include "enemyweapon_fixture.h"
#include "game/enemies/ProjectileEnemy.h"
#include "platform/physics/SphereCollider.h"

namespace {

using game::GAME_STATE;
using game::ProjectileEnemy;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

// Projectiles are set off here without a gun: the template is instantiated and given its start and
// target directly. Tests can then change the speed or the mark before the first frame.
class Contacts : public damagetest::World {
protected:
    // A projectile from the game's own template, fired from 12 m in front of the player at its chest.
    Ref<ProjectileEnemy> fire(const char* resource, Vec3 from = {0, 1.65f, -12}) {
        auto t = load(resource);
        // A template that fails to load gives an empty Ref, which callers can assert on.
        if (!t) return nullptr;
        SceneObject* o = engine.instantiate(*t, from, platform::identityRotation());
        auto* p = o->getComponent<ProjectileEnemy>();
        // The target stays the player's chest wherever the shot starts, so a start at positive z
        // flies towards negative z.
        p->Init(from, {0, 1.65f, 0});
        return p;
    }
    // Runs until the projectile is stopped or gone.
    void flyUntilItHits(const Ref<ProjectileEnemy>& p) {
        // Speed 0 marks an exploded rocket, an empty Ref a removed projectile. The 600 frames are
        // a limit for one that does neither.
        for (int i = 0; i < 600 && p && p->speed > 0 && !hitSomething(); ++i) engine.step();
    }
    // Works only if health was put back to 100 before the shot, and does not notice a contact that
    // does no damage.
    bool hitSomething() const { return gm->currentPlayerHP < 100; }
};

TEST_F(Contacts, ARocketHurtsByThePlayersState) {
    struct Case {
        GAME_STATE state;
        float damageTaken;  // of the rocket's 30
    };
    const Case cases[] = {
        {GAME_STATE::SHOOTING, 30}, {GAME_STATE::COVER, 6},  {GAME_STATE::PLAYER_MOVING, 0},
        {GAME_STATE::SUPPLY, 0},    {GAME_STATE::READY, 0},  {GAME_STATE::WIN, 0},
    };
    makePlayer({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        gm->currentPlayerHP = 100;
        gm->SetState(c.state);
        const int bombsBefore = bombPlays();
        Ref<ProjectileEnemy> rocket = fire("templates/enemies/EnemyRocket");
        ASSERT_TRUE(rocket);
        ASSERT_TRUE(rocket->IsRocket());
        ASSERT_FLOAT_EQ(rocket->damage, 30);
        EXPECT_FALSE(rocket->explosionEffect->activeSelf()) << "held back until it explodes";
        for (int i = 0; i < 600 && rocket->speed > 0; ++i) engine.step();
        ASSERT_FLOAT_EQ(rocket->speed, 0) << "it exploded";
        EXPECT_NEAR(gm->currentPlayerHP, 100 - c.damageTaken, 1e-4);
        EXPECT_TRUE(rocket->explosionEffect->activeSelf());
        EXPECT_FALSE(rocket->mesh->activeSelf());
        EXPECT_EQ(bombPlays(), bombsBefore + 1);
        // The camera shakes whatever the damage.
        EXPECT_NE(gm->camRoot->position(), (Vec3{0, 0, -5}));
        const Vec3 stoodAt = rocket->transform().position();
        engine.runFor(1.4);
        ASSERT_TRUE(rocket) << "it stays while its explosion plays";
        EXPECT_EQ(rocket->transform().position(), stoodAt);
        engine.runFor(0.15);
        EXPECT_FALSE(rocket);
        EXPECT_EQ(gm->camRoot->position(), (Vec3{0, 0, -5})) << "the shake is over and put back";
    }
}

TEST_F(Contacts, ARocketTouchesThePlayerOnlyOnce) {
    // Two colliders on the avatar that the rocket meets in the same frame, and a third it would
    // fly into later.
    SceneObject& player = makePlayer({0, 0, 0});
    SceneObject& head = engine.scene().createObject("Head", &player.transform());
    head.setTag("Player");
    head.transform().setLocalPosition({0, 1.65f, 0});
    head.addComponent<platform::SphereCollider>().setRadius(0.3f);
    SceneObject& pack = engine.scene().createObject("Pack", &player.transform());
    pack.setTag("Player");
    pack.transform().setLocalPosition({0, 1.65f, 3});
    pack.addComponent<platform::BoxCollider>();
    gm->SetState(GAME_STATE::SHOOTING);
    Ref<ProjectileEnemy> rocket = fire("templates/enemies/EnemyRocket");
    rocket->speed = 60;  // fast enough to pass through the whole avatar in one frame
    engine.runFor(1.0);
    EXPECT_NEAR(gm->currentPlayerHP, 70, 1e-4);
    EXPECT_EQ(bombPlays(), 1);
}

TEST_F(Contacts, APlainBulletHurtsInAnyStateAndGoesAtItsFirstContact) {
    const GAME_STATE states[] = {GAME_STATE::SHOOTING, GAME_STATE::COVER, GAME_STATE::PLAYER_MOVING,
                                 GAME_STATE::READY};
    SceneObject& player = makePlayer({0, 0, 0});
    SceneObject& back = engine.scene().createObject("Back", &player.transform());
    back.setTag("Player");
    back.transform().setLocalPosition({0, 1.65f, 0.2f});
    back.addComponent<platform::BoxCollider>();
    for (GAME_STATE state : states) {
        SCOPED_TRACE(static_cast<int>(state));
        gm->currentPlayerHP = 100;
        gm->SetState(state);
        Ref<ProjectileEnemy> bullet = fire("templates/enemies/EnemyBullet");
        ASSERT_TRUE(bullet);
        ASSERT_FALSE(bullet->IsRocket());
        const float damage = bullet->damage;
        ASSERT_GT(damage, 0);
        flyUntilItHits(bullet);
        engine.step();
        EXPECT_FALSE(bullet);
        EXPECT_NEAR(gm->currentPlayerHP, 100 - damage, 1e-4) << "once, though it met two of the avatar's colliders";
    }
    EXPECT_EQ(bombPlays(), 0);
}

// A bullet flies as a box 0.7 m long: at its own speed it steps less than its length a frame,
// faster it steps over a thin plate between two frames. At any speed and any phase of its step
// against the plate it hits it once; a plate beside its path it never touches.
TEST_F(Contacts, APlainBulletHitsAThinPlateAtEverySpeedAndPhase) {
    struct Case {
        float speed;
        float sideways;  // of the plate's centre from the line of flight
        bool hits;
    };
    const Case cases[] = {{28, 0, true}, {60, 0, true}, {150, 0, true}, {600, 0, true},
                          {28, 0.6f, true}, {150, 0.6f, true}, {28, 0.65f, false}, {150, 0.65f, false}};
    const float dt = engine.time().dt;
    for (const Case& c : cases) {
        for (const float phase : {0.f, 0.2f, 0.5f, 0.73f, 0.99f}) {
            SCOPED_TRACE("speed " + std::to_string(c.speed) + " beside " + std::to_string(c.sideways) + " phase " +
                         std::to_string(phase));
            // A 1 cm plate, 1 m wide, standing across the flight at z = 0.
            SceneObject& plate = engine.scene().createObject("Plate");
            plate.setTag("Player");
            plate.transform().setPosition({c.sideways, 1.65f, 0});
            plate.addComponent<platform::BoxCollider>().setSize({1, 1, 0.01f});
            gm->currentPlayerHP = 100;
            // Far enough that even the fastest is under way before it reaches the plate.
            const Vec3 from{0, 1.65f, -12 - phase * c.speed * dt};
            Ref<ProjectileEnemy> bullet = fire("templates/enemies/EnemyBullet", from);
            ASSERT_TRUE(bullet);
            bullet->speed = c.speed;
            const float damage = bullet->damage;
            engine.runFor(24.0 / c.speed + 0.1);  // to the end of its flight, 10 m past the aim
            EXPECT_NEAR(gm->currentPlayerHP, c.hits ? 100 - damage : 100, 1e-4);
            EXPECT_FALSE(bullet) << "gone at the plate or at the end of its flight";
            engine.destroy(plate);
            engine.step();
        }
    }
}

TEST_F(Contacts, APlainBulletLeavesItsMarkWhereItHitForTwoSeconds) {
    makePlayer({0, 0, 0});
    Ref<ProjectileEnemy> bullet = fire("templates/enemies/EnemyBullet");
    std::string error;
    // A bare object with a name of its own stands in for the template's mark, so the test can find
    // it in the scene.
    bullet->bulleHole.asset = engine.loader().compileText(R"({"object": {"name": "Mark"}})", "Mark.json", false, &error);
    ASSERT_TRUE(bullet->bulleHole) << error;
    Vec3 lastPosition{0.f};
    platform::Quat lastRotation = bullet->transform().rotation();
    while (bullet && !hitSomething()) {
        // Noted before each step, so after the loop it is the position one frame before the
        // contact. The mark must lie between that point and the player at z 0.
        lastPosition = bullet->transform().position();
        engine.step();
    }
    Ref<SceneObject> mark = engine.scene().findByName("Mark");
    ASSERT_TRUE(mark);
    EXPECT_LT(mark->transform().position().z, 0) << "at the bullet, in front of the player";
    EXPECT_GT(mark->transform().position().z, lastPosition.z);
    EXPECT_EQ(mark->transform().rotation(), lastRotation);
    // Still there after 1.9 seconds and gone by 2.1, which brackets the two seconds.
    engine.runFor(1.9);
    EXPECT_TRUE(mark);
    engine.runFor(0.2);
    EXPECT_FALSE(mark);
}

TEST_F(Contacts, ThePlayersShotsPassThroughEnemyProjectiles) {
    // Rocket and bullet sit at z 5 and z 8, both on the ray towards the target at z 12. No frame
    // is run, so they are still there when the ray is cast, and the first hit must be the target
    // behind them.
    Ref<ProjectileEnemy> rocket = fire("templates/enemies/EnemyRocket", {0, 1.65f, 5});
    Ref<ProjectileEnemy> bullet = fire("templates/enemies/EnemyBullet", {0, 1.65f, 8});
    ASSERT_TRUE(rocket && bullet);
    SceneObject& target = engine.scene().createObject("Target");
    target.transform().setPosition({0, 1.65f, 12});
    target.addComponent<platform::BoxCollider>();
    const auto hit = engine.service<platform::PhysicsWorld>().raycast({0, 1.65f, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &target);
}

TEST_F(Contacts, OnlyThePlayersTagStopsAProjectile) {
    SceneObject& enemy = engine.scene().createObject("Soldier");
    enemy.setTag("Enemy");
    enemy.transform().setPosition({0, 1, -6});
    enemy.addComponent<platform::BoxCollider>().setSize({1, 2, 1});
    gm->SetState(GAME_STATE::SHOOTING);
    Ref<ProjectileEnemy> rocket = fire("templates/enemies/EnemyRocket");
    engine.runFor(0.8);
    ASSERT_TRUE(rocket);
    EXPECT_GT(rocket->speed, 0) << "it flew on through the soldier";
    EXPECT_EQ(bombPlays(), 0);
}

TEST_F(Contacts, WithoutAFlowControllerAContactHurtsNobodyAndDoesNotFail) {
    engine.destroy(gm->object());
    // The step lets the removal finish. From here on gm must not be used, so the test looks at the
    // projectiles and the sound instead of the health.
    engine.step();
    ASSERT_EQ(game::GameManager::instance, nullptr);
    makePlayer({0, 0, 0});
    Ref<ProjectileEnemy> rocket = fire("templates/enemies/EnemyRocket");
    Ref<ProjectileEnemy> bullet = fire("templates/enemies/EnemyBullet", {1, 1.65f, -12});
    // Long enough for both contacts, yet shorter than the exploded rocket's stay of about 1.5
    // seconds, so the rocket can still be examined.
    engine.runFor(1.2);
    EXPECT_FALSE(bullet);
    ASSERT_TRUE(rocket);
    EXPECT_FLOAT_EQ(rocket->speed, 0) << "it exploded all the same";
    EXPECT_EQ(bombPlays(), 1);
}

}  // namespace
