// The soldier's cycle at a point: look, reload with the ring, shoot; how many cycles it makes
// before it moves on, what it does when no other point is free, and that nothing moves while the
// game is won or lost.
#include "enemy_fixture.h"

namespace enemytest {
namespace {

using Cycle = Battlefield;

// The limits at work are 1 second of looking, 2 of reloading and 0.5 of shooting. Each wait is
// stepped to one frame short and then over the edge where the exact frame matters.
TEST_F(Cycle, OneCycleFollowsTheTimersExactly) {
    game::EnemyWave& wave = addWave();
    platform::Transform& a = addPoint(wave, {0, 0, 0});
    addPoint(wave, {4, 0, 0});
    const Soldier s = addSoldier({0, 0, 0}, Type::Soldier, 2);
    start(s, &a);
    EXPECT_EQ(s.state(), State::Patrol);
    EXPECT_EQ(s.anim(), "run");

    // Arrival costs one step of its own, which is why other tests here advance by 1 plus the
    // frames of the cycle.
    step();  // standing on its point: arrives at once
    EXPECT_EQ(s.state(), State::StandToLook);
    EXPECT_EQ(s.controller->CurrentStand(), 1);
    EXPECT_EQ(s.anim(), "stand");
    // Both vectors have length 1, so a dot product of 1 means the soldier faces the player.
    EXPECT_NEAR(glm::dot(s.transform().forward(), glm::normalize(playerPosition() - s.transform().position())), 1,
                1e-5f);
    EXPECT_FALSE(s.ring->activeSelf());

    step(frames(1.0f) - 1);
    EXPECT_EQ(s.state(), State::StandToLook) << "one frame before timeStandMax";
    step();
    EXPECT_EQ(s.state(), State::Reload);
    EXPECT_EQ(s.anim(), "shoot_stand");
    EXPECT_TRUE(s.ring->activeSelf()) << "the reload ring shows while it reloads";
    EXPECT_FLOAT_EQ(s.controller->timerToStand, 0);

    step(frames(2.0f) - 1);
    EXPECT_EQ(s.state(), State::Reload);
    EXPECT_EQ(shots(s), 0);
    step();
    EXPECT_EQ(s.state(), State::Shoot);
    EXPECT_EQ(s.anim(), "shooting");
    ASSERT_EQ(shots(s), 1);
    // The burst aims 1.65 above the player's position, not at the position itself.
    EXPECT_EQ(aim(s), playerPosition() + Vec3(0, 1.65f, 0));

    // One cycle is done and the limit given to addSoldier is 2, so it looks again at the same
    // point, which stays taken, although the second point is free.
    step(frames(0.5f));
    EXPECT_EQ(s.state(), State::StandToLook) << "second cycle at the same point";
    EXPECT_EQ(s.controller->CurrentStand(), 2);
    EXPECT_TRUE(taken(a));
}

// With numberStandMax N the soldier fires max(N, 1) times at its first point, then runs on to
// the other free point, releasing the first.
TEST_F(Cycle, CyclesPerPointBeforeMovingOn) {
    // A limit of 0 behaves like 1: the soldier still fires once before it leaves.
    for (const int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        game::EnemyWave& wave = addWave();
        platform::Transform& a = addPoint(wave, {10.f * n, 0, 0});
        platform::Transform& b = addPoint(wave, {10.f * n + 5, 0, 0});
        // Each pass adds a wave to the same level, so the newest one, last in the list, is made
        // current; its two points are then the ones the move has to choose from.
        level->currentWave = static_cast<int>(level->levelSegmentList.front().enemyWaves.size()) - 1;
        const Soldier s = addSoldier(a.position(), Type::Soldier, n);
        start(s, &a);
        step();
        const float cycle = 1.0f + 2.0f + 0.5f;
        // Stops one frame before the last cycle ends. For a limit of 3 that is 3 x 3.5 = 10.5
        // seconds less a frame; for 0 and 1 it is 3.5 seconds less a frame. The arrival was
        // already stepped above.
        step(frames(cycle) * std::max(n, 1) - 1);
        EXPECT_EQ(s.state(), State::Shoot);
        step();
        EXPECT_EQ(shots(s), std::max(n, 1));
        EXPECT_EQ(s.state(), State::Patrol);
        EXPECT_EQ(s.anim(), "run");
        EXPECT_EQ(s.controller->nextPatrolTarget.get(), &b);
        // The count belongs to one point: it is back at 0 while the soldier runs and becomes 1 on
        // arrival.
        EXPECT_EQ(s.controller->CurrentStand(), 0);
        EXPECT_FALSE(taken(a));
        EXPECT_TRUE(taken(b));
        EXPECT_TRUE(s.nav->enabled());
        EXPECT_NEAR(glm::distance(s.nav->destination(), b.position()), 0, 1e-5f);
        // The level is shared by all passes, so the soldier is taken out before the next one
        // starts.
        remove(s);
    }
}

TEST_F(Cycle, ANewPointWithinReachCountsAsReachedInTheSameFrame) {
    game::EnemyWave& wave = addWave();
    platform::Transform& a = addPoint(wave, {0, 0, 0});
    addPoint(wave, {0.4f, 0, 0});
    const Soldier s = addSoldier({0, 0, 0}, Type::Soldier, 0);
    start(s, &a);
    // One frame to arrive and 3.5 seconds for the cycle, ending on the very frame in which the
    // soldier picks its next point. The count of 1 afterwards is the first stand at the new point.
    step(1 + frames(3.5f));
    EXPECT_EQ(shots(s), 1);
    EXPECT_EQ(s.state(), State::StandToLook) << "0.4 m away: no frame is spent in Patrol";
    EXPECT_EQ(s.controller->CurrentStand(), 1);
}

// The lone point is the soldier's own, so the search for another fails. It then skips the look and
// goes straight back to reloading, which makes this repeat 2.5 seconds long instead of 3.5.
TEST_F(Cycle, NoOtherFreePointMeansReloadingAgainAtOnceWithoutTheRing) {
    game::EnemyWave& wave = addWave();
    platform::Transform& a = addPoint(wave, {0, 0, 0});
    const Soldier s = addSoldier({0, 0, 0}, Type::Soldier, 1);
    start(s, &a);
    step(1 + frames(3.5f));
    ASSERT_EQ(shots(s), 1);
    EXPECT_EQ(s.state(), State::Reload);
    EXPECT_EQ(s.anim(), "shooting") << "no reload animation this time";
    EXPECT_FALSE(s.ring->activeSelf()) << "and no ring";
    EXPECT_EQ(s.controller->CurrentStand(), 0);
    EXPECT_TRUE(taken(a)) << "its point stays taken";
    EXPECT_EQ(s.controller->nextPatrolTarget.get(), &a);

    step(frames(2.0f));
    EXPECT_EQ(shots(s), 2) << "fires again after timeReloadMax";
    EXPECT_EQ(s.state(), State::Shoot);
    step(frames(0.5f));
    EXPECT_EQ(s.state(), State::StandToLook) << "the counter started from 0: a look cycle at the old point";
    EXPECT_EQ(s.controller->CurrentStand(), 1);
    // The look phase is what separates the two kinds of reload: after this second of looking, the
    // ring comes back.
    step(frames(1.0f));
    EXPECT_TRUE(s.ring->activeSelf()) << "a full cycle shows the ring again";
}

TEST_F(Cycle, AHitSoldierNeverShowsItsRing) {
    game::EnemyWave& wave = addWave();
    platform::Transform& a = addPoint(wave, {0, 0, 0});
    const Soldier s = addSoldier({0, 0, 0});
    start(s, &a);
    s.controller->isGetDamage = true;
    // The ring is switched on by hand, so the check below proves that it gets turned off and not
    // merely that it was never shown. The steps lead into Reload, where an unhurt soldier would
    // show it.
    s.ring->setActive(true);
    step(1 + frames(1.0f));
    EXPECT_EQ(s.state(), State::Reload);
    EXPECT_EQ(s.anim(), "shoot_stand");
    EXPECT_FALSE(s.ring->activeSelf());

    s.controller->Init();
    EXPECT_FALSE(s.controller->isGetDamage) << "only Init clears the flag";
}

// While the game is won or lost the soldier's timers stop and it starts no burst; play on
// afterwards picks up where it stopped.
TEST_F(Cycle, NothingHappensWhileWonOrLost) {
    for (const GAME_STATE frozen : {GAME_STATE::WIN, GAME_STATE::DEAD}) {
        SCOPED_TRACE(static_cast<int>(frozen));
        // The previous pass leaves the game in SHOOTING, so each pass starts again from COVER.
        gm->SetState(GAME_STATE::COVER);
        game::EnemyWave& wave = addWave();
        platform::Transform& a = addPoint(wave, {0, 0, 0});
        const Soldier s = addSoldier({0, 0, 0});
        start(s, &a);
        // Arrival, look and reload less one frame: the next running frame would fire. Any time
        // that leaked into the timer while frozen would therefore show as a shot.
        step(1 + frames(1.0f) + frames(2.0f) - 1);
        ASSERT_EQ(s.state(), State::Reload);
        const float timer = s.controller->timerToReload;

        gm->SetState(frozen);
        step(frames(10.0f));
        EXPECT_EQ(s.state(), State::Reload);
        EXPECT_EQ(s.controller->timerToReload, timer);
        EXPECT_EQ(shots(s), 0);
        EXPECT_EQ(s.anim(), "shoot_stand");

        gm->SetState(GAME_STATE::SHOOTING);
        // A single frame is enough to fire, so the reload timer was kept through the freeze and
        // not restarted.
        step();
        EXPECT_EQ(shots(s), 1);
        remove(s);
    }
}

TEST_F(Cycle, ASoldierGivenNoPointStaysAndKeepsFighting) {
    game::EnemyWave& wave = addWave();
    platform::Transform& a = addPoint(wave, {6, 0, 0});
    // The wave's one point is marked as taken, so the soldier's own searches find nothing until
    // the flag is cleared.
    a.object().getComponent<game::EnemyPoint>()->isTargeted = true;  // someone else's
    const Soldier s = addSoldier({0, 0, 0}, Type::Soldier, 1);
    start(s, nullptr);
    step(2);
    EXPECT_EQ(s.state(), State::StandToLook);
    // In 10.5 seconds, full cycles would fire at about 3, 6.5 and 10 seconds; with the shorter
    // repeat after a failed search, shots come at about 3, 5.5 and 9. Three shots fit either way.
    step(frames(3.5f) * 3);
    EXPECT_EQ(shots(s), 3);
    EXPECT_NEAR(glm::distance(s.transform().position(), Vec3{0, 0, 0}), 0, 0.05f) << "it never walked";
    EXPECT_EQ(s.controller->nextPatrolTarget.get(), nullptr);

    // Once a point frees up, the next move takes it.
    a.object().getComponent<game::EnemyPoint>()->isTargeted = false;
    // A freed point is noticed only when the soldier next tries to move, so the loop waits up to
    // two full cycles and stops as soon as a target is set.
    for (int i = 0; i < 2 * frames(3.5f) && !s.controller->nextPatrolTarget; ++i) step();
    EXPECT_EQ(s.controller->nextPatrolTarget.get(), &a);
    EXPECT_TRUE(taken(a));
}

TEST_F(Cycle, WalksToItsPointOnTheNavigationMeshAndArrives) {
    game::EnemyWave& wave = addWave();
    platform::Transform& a = addPoint(wave, {6, 0, 3});
    const Soldier s = addSoldier({0, 0, 0});
    start(s, &a);
    ASSERT_TRUE(s.nav->enabled());
    step(2);
    EXPECT_EQ(s.state(), State::Patrol);
    EXPECT_GT(glm::distance(s.transform().position(), Vec3{0, 0, 0}), 0.1f) << "it is walking";
    // The cap of 40 steps makes a soldier that never arrives fail the check below instead of
    // looping forever.
    for (int i = 0; i < 40 && s.state() == State::Patrol; ++i) step();
    EXPECT_EQ(s.state(), State::StandToLook);
    // Arrival does not snap the soldier onto the point; it may stop up to half a metre short.
    EXPECT_LE(glm::distance(s.transform().position(), a.position()), 0.5f);
}

}  // namespace
}  // namespace enemytest
