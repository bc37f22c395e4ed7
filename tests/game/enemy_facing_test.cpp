// Facing the player, the cover ray in front of a soldier, the sniper that never walks, and the
// rope soldier's pose until it lands.
#include "enemy_fixture.h"

namespace enemytest {
namespace {

using Facing = Battlefield;

// The scene owns the wall; the returned collider gives the caller its object, to destroy when the
// case is over.
platform::BoxCollider& wallAt(platform::Engine& engine, Vec3 centre, Vec3 size) {
    platform::SceneObject& o = engine.scene().createObject("Wall");
    o.transform().setPosition(centre);
    platform::BoxCollider& box = o.addComponent<platform::BoxCollider>();
    box.setSize(size);
    return box;
}

// The player stands straight ahead (-z); a wall's near face sits `gap` metres in front of the
// soldier's feet. Within the ray's metre it crouches, beyond it stands.
TEST_F(Facing, CoverRayReachesOneMetre) {
    struct Case {
        float gap;
        const char* anim;
    };
    for (const Case c : {Case{0.99f, "hiding"}, Case{1.01f, "stand"}, Case{0.3f, "hiding"}}) {
        SCOPED_TRACE(c.gap);
        // The wall is 0.5 m thick, so half of that is added to reach its centre: a gap of 0.99
        // puts the centre at z -1.24 and the near face at -0.99.
        platform::BoxCollider& wall = wallAt(engine, {0, 0.5f, -(c.gap + 0.25f)}, {2, 1, 0.5f});
        game::EnemyWave& wave = addWave();
        platform::Transform& p = addPoint(wave, {0, 0, 0});
        const Soldier s = addSoldier({0, 0, 0});
        start(s, &p);
        step();
        EXPECT_EQ(s.state(), State::StandToLook);
        EXPECT_EQ(s.anim(), c.anim);
        // The wall has to go before the next case, or the one at 0.99 m would still be in reach
        // when the 1.01 m case expects none.
        engine.destroy(wall.object());
        remove(s);
    }
}

TEST_F(Facing, ItsOwnBodyIsNoCover) {
    game::EnemyWave& wave = addWave();
    platform::Transform& p = addPoint(wave, {0, 0, 0});
    const Soldier s = addSoldier({0, 0, 0});
    // A gun-sized collider held out in front, under the soldier's root.
    platform::SceneObject& gun = engine.scene().createObject("Gun", &s.transform());
    // Spans 0.4 to 0.8 m ahead, well within the ray's metre, so the soldier stands because the
    // collider is its own and not because it is out of reach.
    gun.transform().setLocalPosition({0, 0.2f, 0.6f});
    gun.addComponent<platform::BoxCollider>().setSize({0.1f, 0.1f, 0.4f});
    start(s, &p);
    step();
    EXPECT_EQ(s.anim(), "stand");

    // Another soldier right in front does count.
    addSoldier({0, 0, -0.8f});
    // The other body has a radius of 0.3 m, so its surface is 0.5 m away. Calling LookPlayer
    // directly chooses the pose again without advancing any timer.
    s.controller->LookPlayer();
    EXPECT_EQ(s.anim(), "hiding");
}

TEST_F(Facing, TurnsAtOnceTowardsThePlayerKeepingTheVerticalPart) {
    const Soldier s = addSoldier({4, -3, 2});
    s.controller->FaceToTarget();
    // The direction is (-4, 3, -14) over its length of about 14.9, so its upward part is about
    // 0.2.
    const Vec3 want = glm::normalize(playerPosition() - Vec3{4, -3, 2});
    EXPECT_NEAR(glm::dot(s.transform().forward(), want), 1, 1e-5f);
    EXPECT_GT(s.transform().forward().y, 0.1f) << "below the player it leans back to look up";
}

TEST_F(Facing, ASniperNeverWalksAndRepeatsLookReloadShoot) {
    game::EnemyWave& wave = addWave();
    platform::Transform& p = addPoint(wave, {6, 0, 0});
    addPoint(wave, {-6, 0, 0});
    // With a limit of 0 and a second point free, an ordinary soldier would move on after one
    // burst.
    const Soldier s = addSoldier({2, 0, 3}, Type::Sniper, 0);
    start(s, &p);
    EXPECT_EQ(s.state(), State::StandToLook);
    EXPECT_EQ(s.anim(), "stand");
    EXPECT_FALSE(s.nav->enabled());
    EXPECT_EQ(s.controller->nextPatrolTarget.get(), nullptr) << "a sniper records no point";
    EXPECT_NEAR(glm::dot(s.transform().forward(), glm::normalize(playerPosition() - Vec3{2, 0, 3})), 1, 1e-5f);

    // No arrival frame is added here, unlike for a walking soldier: start() already put the sniper
    // in StandToLook.
    step(frames(1.0f) + frames(2.0f));
    EXPECT_EQ(shots(s), 1);
    step(frames(0.5f));
    EXPECT_EQ(s.state(), State::StandToLook) << "back to looking, no move";
    EXPECT_EQ(s.anim(), "shooting") << "keeping its shooting pose";
    step(frames(3.5f) * 3);
    EXPECT_EQ(shots(s), 4);
    EXPECT_NEAR(glm::distance(s.transform().position(), Vec3{2, 0, 3}), 0, 1e-4f);
    // The mark was set by start(), and the sniper neither uses nor frees the point.
    EXPECT_TRUE(taken(p));
}

TEST_F(Facing, ASniperFacesThePlayerBeforeItsFirstFrame) {
    const Soldier s = addSoldier({3, 0, 3}, Type::Sniper);
    // Turned away first, so facing the player afterwards must come from the step.
    s.transform().setRotation(platform::angleAxis(90, platform::kUp));
    step();
    EXPECT_EQ(s.anim(), "stand");
    EXPECT_NEAR(glm::dot(s.transform().forward(), glm::normalize(playerPosition() - Vec3{3, 0, 3})), 1, 1e-5f);
    EXPECT_EQ(s.state(), State::None) << "it waits for Init like everyone else";
}

TEST_F(Facing, ARopeSoldierHangsUntilItLands) {
    game::EnemyWave& wave = addWave();
    platform::Transform& p = addPoint(wave, {0, 0, 4});
    const Soldier s = addSoldier({0, 0, 0}, Type::SodierFromCop);
    // Enabled on purpose, since the fixture creates it disabled and the check below would
    // otherwise prove nothing.
    s.nav->setEnabled(true);
    s.controller->StayInCop();
    s.controller->isGetDamage = true;  // hit while hanging
    EXPECT_FALSE(s.nav->enabled());
    EXPECT_EQ(s.anim(), "shengjiang");
    // 20 frames, longer than a whole cycle of 14, so running timers would have changed its state.
    step(frames(5.0f));
    EXPECT_EQ(s.state(), State::None);
    EXPECT_EQ(s.anim(), "shengjiang");

    // The Init inside start() clears the hit flag, and the point 4 m away is too far to count as
    // reached, so it starts by running.
    start(s, &p);  // landed
    EXPECT_EQ(s.state(), State::Patrol);
    EXPECT_TRUE(s.nav->enabled());
    EXPECT_FALSE(s.controller->isGetDamage) << "shows its ring again after landing";
    EXPECT_EQ(s.anim(), "run");
}

}  // namespace
}  // namespace enemytest
