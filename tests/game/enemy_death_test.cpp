// A soldier's death: what it switches off, which point it frees, the level's counts and the one
// call that moves the level on, and the death animation drawn from the game's seeded random.
#include "enemy_fixture.h"

#include <set>

#include "platform/core/Random.h"

namespace enemytest {
namespace {

using Death = Battlefield;

TEST_F(Death, DyingWhileWalkingReleasesThePointItWasGoingTo) {
    game::EnemyWave& wave = addWave();
    platform::Transform& a = addPoint(wave, {8, 0, 0});
    const Soldier s = addSoldier({0, 0, 0});
    level->currentEnemyInSegment = 1;
    addSoldier({-3, 0, 0});  // another one keeps the wave alive
    start(s, &a);
    step(2);
    ASSERT_EQ(s.state(), State::Patrol);
    ASSERT_TRUE(taken(a));

    s.controller->Dead();
    EXPECT_EQ(s.state(), State::Die);
    EXPECT_FALSE(taken(a));
    EXPECT_FALSE(s.body->enabled()) << "shots pass through the body";
    EXPECT_FALSE(s.nav->enabled());
    EXPECT_FLOAT_EQ(s.nav->speed, 0);
    EXPECT_EQ(s.anim().rfind("die0", 0), 0u) << s.anim();
    EXPECT_EQ(level->enemyControlList.size(), 1u);
    EXPECT_EQ(level->currentEnemyInSegment, 0);

    // A point handed over after the death is ignored.
    platform::Transform& b = addPoint(wave, {-8, 0, 0});
    s.controller->TargetToPatrol(&b);
    EXPECT_EQ(s.controller->nextPatrolTarget.get(), &a);
    EXPECT_EQ(s.state(), State::Die);
    const Vec3 at = s.transform().position();
    step(8);
    EXPECT_EQ(s.state(), State::Die) << "a dead soldier does nothing";
    EXPECT_NEAR(glm::distance(s.transform().position(), at), 0, 1e-4f) << "and walks nowhere";
}

TEST_F(Death, ASniperFreesNoPoint) {
    game::EnemyWave& wave = addWave();
    platform::Transform& a = addPoint(wave, {0, 0, 0});
    const Soldier s = addSoldier({3, 0, 0}, Type::Sniper);
    addSoldier({-3, 0, 0});
    start(s, &a);
    s.controller->Dead();
    EXPECT_TRUE(taken(a)) << "the point handed to a sniper stays taken for the level";
}

// Only the death that empties the live list moves the level on, and only once: a second death
// call on the same soldier counts nothing.
TEST_F(Death, TheLastDeathOfAWaveMovesTheLevelOnOnce) {
    game::EnemyWave& first = addWave();
    platform::Transform& p0 = addPoint(first, {0, 0, 0});
    platform::Transform& p1 = addPoint(first, {3, 0, 0});
    game::EnemyWave& second = addWave();
    second.delayGenerate = 100;  // created long after the test ends
    const Soldier s0 = addSoldier(p0.position());
    const Soldier s1 = addSoldier(p1.position());
    level->currentEnemyInSegment = 4;
    start(s0, &p0);
    start(s1, &p1);

    s0.controller->Dead();
    EXPECT_EQ(level->currentWave, 0);
    EXPECT_EQ(level->currentEnemyInSegment, 3);
    s0.controller->Dead();
    EXPECT_EQ(level->currentEnemyInSegment, 3) << "a soldier dies once";

    s1.controller->Dead();
    EXPECT_TRUE(level->enemyControlList.empty());
    EXPECT_EQ(level->currentEnemyInSegment, 2);
    EXPECT_EQ(level->currentWave, 1) << "next wave";
    s1.controller->Dead();
    EXPECT_EQ(level->currentWave, 1) << "not moved on twice";
    EXPECT_EQ(level->currentSegment, 0);
}

// The level data keeps the counts: a soldier that was never (or is no longer) on its live list
// counts nothing when it dies, and moves nothing on.
TEST_F(Death, ASoldierOffTheLiveListCountsNothing) {
    game::EnemyWave& wave = addWave();
    platform::Transform& p = addPoint(wave, {0, 0, 0});
    const Soldier s = addSoldier(p.position());
    const Soldier other = addSoldier({3, 0, 0});
    std::erase(level->enemyControlList, platform::Ref<EnemyBase>(s.controller));
    level->currentEnemyInSegment = 1;
    start(s, &p);
    s.controller->Dead();
    EXPECT_EQ(s.state(), State::Die);
    EXPECT_FALSE(taken(p)) << "its own point is still freed";
    EXPECT_EQ(level->currentEnemyInSegment, 1);
    EXPECT_EQ(level->enemyControlList.size(), 1u);
    EXPECT_EQ(gm->currentGameState, GAME_STATE::COVER);

    other.controller->Dead();
    EXPECT_EQ(level->currentEnemyInSegment, 0);
    EXPECT_EQ(gm->currentGameState, GAME_STATE::WIN) << "the listed one was the last";
}

TEST_F(Death, TheLastDeathOfTheLastWaveWinsTheLevel) {
    game::EnemyWave& wave = addWave();
    platform::Transform& p = addPoint(wave, {0, 0, 0});
    const Soldier s = addSoldier(p.position());
    level->currentEnemyInSegment = 1;
    start(s, &p);
    s.controller->Dead();
    EXPECT_EQ(gm->currentGameState, GAME_STATE::WIN);
    EXPECT_EQ(level->currentSegment, 1);
}

// The animation is the game's one random source's draw of 0, 1 or 2, so a seed repeats it, and
// over a handful of seeds all three show.
TEST_F(Death, TheDeathAnimationIsDrawnFromTheSeededRandom) {
    const char* names[] = {"die01", "die02", "die03"};
    std::set<std::string> seen;
    addSoldier({5, 0, 0});  // keeps the wave alive
    for (std::uint64_t seed = 0; seed < 24; ++seed) {
        SCOPED_TRACE(seed);
        engine.random().reseed(seed);
        platform::Random replica(seed);
        const Soldier s = addSoldier({0, 0, 0});
        s.controller->Dead();
        EXPECT_EQ(s.anim(), names[replica.rangeInt(3)]);
        seen.insert(s.anim());
        remove(s);
    }
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace enemytest
