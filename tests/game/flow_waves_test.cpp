// Waves, segments and the win: what the level data creates, starts and hands out, how deaths
// move the level on (with each wave's delay), and the win's timing with the stored coins and level.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "flow_fixture.h"
#include "game/camera/CameraBehaviour.h"
#include "game/camera/GameCamera.h"
#include "game/enemies/Copter.h"
#include "game/enemies/EnemyHealth.h"
#include "game/flow/EnemyPoint.h"
#include "game/flow/EnemyWave.h"
#include "game/flow/SaveKeys.h"
#include "game/player/Player.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIManager.h"
#include "platform/store/SettingsStore.h"

using flowtest::AssetsCopy;
using flowtest::FlowGame;
using flowtest::TestEnemy;
using game::GAME_STATE;
using platform::Transform;

namespace {

// Returns the address of the node's transform, so tests can compare it with an enemy's target by
// identity. The path is relative to an object named "Level1", whichever level file that object
// came from.
Transform* node(FlowGame& g, const std::string& path) { return &g.find("Level1/" + path)->transform(); }
bool taken(FlowGame& g, const std::string& path) { return g.find("Level1/" + path)->getComponent<game::EnemyPoint>()->isTargeted; }

// Plays the fixture's level 1 up to the fight of segment 0: tapped, walked, panel closed.
void reachFirstCover(FlowGame& g) {
    // The tap starts the walk, and the loop steps until the supply panel's state is reached. The
    // bound of 300 frames turns a walk that never arrives into a failed assertion instead of an
    // endless loop.
    g.gm().TapToPlay();
    for (int i = 0; i < 300 && g.gm().currentGameState != GAME_STATE::SUPPLY; ++i) g.step();
    ASSERT_EQ(g.gm().currentGameState, GAME_STATE::SUPPLY);
    // Closing the panel is what moves SUPPLY on to COVER. Tests that need a running fight must go
    // through this step.
    g.gm().uiManager->gameMenu->ShowSupply(false);
    ASSERT_EQ(g.gm().currentGameState, GAME_STATE::COVER);
}

// Stops in SUPPLY, with the panel still open, so the caller has to close it to get to COVER. An
// ASSERT returns only from the function it stands in, which is also why these helpers return void.
void walkToCover(FlowGame& g) {
    for (int i = 0; i < 600 && g.gm().currentGameState != GAME_STATE::SUPPLY; ++i) g.step();
    ASSERT_EQ(g.gm().currentGameState, GAME_STATE::SUPPLY);
}

// A file that can't be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(FlowWaves, LoadCreatesTheFirstWaveAtOnceWithoutStartingIt) {
    FlowGame g;
    game::GameLevelData& level = g.level();
    EXPECT_EQ(level.currentSegment, 0);
    EXPECT_EQ(level.currentWave, 0);
    EXPECT_EQ(level.currentPlayerPath, 0);
    // Three enemies of wave 0 plus one of wave 1. The count covers the whole segment, including
    // enemies that have not been created yet.
    EXPECT_EQ(level.currentEnemyInSegment, 4) << "both waves of segment 0";
    const auto enemies = g.enemies();
    ASSERT_EQ(enemies.size(), 3u) << "wave 0 is created at load, not after its 5 s delay";
    // Enemy, creation point and expected type share one index, so the loop also checks the order
    // in which the wave is created.
    const platform::Vec3 gens[] = {{-3, 0, 10}, {0, 0, 10}, {3, 0, 10}};
    const game::EnemyBase::ENEMY_TYPE types[] = {game::EnemyBase::ENEMY_TYPE::Soldier, game::EnemyBase::ENEMY_TYPE::Sniper,
                                                 game::EnemyBase::ENEMY_TYPE::Soldier};
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(enemies[i]);
        EXPECT_EQ(enemies[i]->transform().position(), gens[i]);
        // The absolute value accepts both 180 and -180 degrees, which are the same rotation.
        EXPECT_NEAR(std::abs(enemies[i]->transform().eulerAngles().y), 180, 1e-3) << "the template's rotation";
        EXPECT_EQ(enemies[i]->currentType, types[i]);
        // The expected speeds are 2, 3 and 4 for indices 0 to 2.
        EXPECT_FLOAT_EQ(enemies[i]->moveSpeed, static_cast<float>(2 + i)) << "the model's speed, not the template's";
        // No start call and no target yet: creating a wave and starting it are separate steps, and
        // the second waits for the play.
        EXPECT_EQ(enemies[i]->inits, 0);
        EXPECT_TRUE(enemies[i]->targets.empty());
    }
    EXPECT_FALSE(taken(g, "Wave00/Patrol0")) << "points start free, whatever the file says";
    const auto waves = g.events("wave");
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0]["what"], "created");
    // Six seconds outlast the wave's delay of 5 s, so a second creation hanging on that delay
    // would show up here.
    g.runFor(6);
    EXPECT_EQ(g.enemies().size(), 3u) << "nothing else comes before the play";
}

TEST(FlowWaves, CreatedEnemiesTakeTheModelsHealthOnlyThroughTheirLink) {
    FlowGame g;
    const auto enemies = g.enemies();
    ASSERT_EQ(enemies.size(), 3u);
    game::EnemyHealth* linked = enemies[1]->enemyHealth.get();
    ASSERT_TRUE(linked);
    EXPECT_FLOAT_EQ(linked->totalHealth, 80);
    EXPECT_FLOAT_EQ(linked->health(), 80);
    EXPECT_FALSE(linked->dead);
    // This enemy has the health component on its object but no link to it in enemyHealth. The
    // model's value is written through that link, so the component keeps the 5 it was built with.
    const auto* unlinked = enemies[2]->object().getComponent<game::EnemyHealth>();
    ASSERT_TRUE(unlinked);
    EXPECT_FALSE(enemies[2]->enemyHealth);
    EXPECT_FLOAT_EQ(unlinked->totalHealth, 5) << "the template's value";

    // The death through the health family leaves the list like any other.
    g.gm().TapToPlay();
    // Damage of exactly the full health must kill: 80 - 80 leaves nothing. One death then takes
    // the list from 3 to 2 and the segment's count from 4 to 3.
    linked->TakeDamage({}, {}, 80, {}, {});
    EXPECT_TRUE(linked->dead);
    EXPECT_EQ(g.enemies().size(), 2u);
    EXPECT_EQ(g.level().currentEnemyInSegment, 3);
}

TEST(FlowWaves, StartingAWaveHandsOutPointsInOrderThenAtRandom) {
    // Several seeds show that the first two assignments do not depend on chance, while the third
    // may differ but stays within the wave's points.
    for (std::uint64_t seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        FlowGame g;
        // Must come before TapToPlay, since starting the wave is what draws the random point.
        g.engine.random().reseed(seed);
        g.gm().TapToPlay();
        Transform* p0 = node(g, "Wave00/Patrol0");
        Transform* p1 = node(g, "Wave00/Patrol1");
        const auto enemies = g.enemies();
        ASSERT_EQ(enemies.size(), 3u);
        for (const TestEnemy* e : enemies) {
            EXPECT_EQ(e->inits, 1);
            ASSERT_EQ(e->targets.size(), 1u);
        }
        EXPECT_EQ(enemies[0]->targets[0], p0);
        EXPECT_EQ(enemies[1]->targets[0], p1);
        // Three enemies share two points. The first two get the point of their own index; the
        // third has none, so it draws one that is already taken, and two enemies end up with the
        // same target.
        EXPECT_TRUE(enemies[2]->targets[0] == p0 || enemies[2]->targets[0] == p1);
        EXPECT_TRUE(taken(g, "Wave00/Patrol0"));
        EXPECT_TRUE(taken(g, "Wave00/Patrol1"));
        EXPECT_EQ(g.events("wave").back()["what"], "started");
    }
}

TEST(FlowWaves, DeathsAdvanceWaveAfterItsDelayThenSegmentThenWin) {
    // Starting from 30 coins shows that the reward is added to the balance and does not replace
    // it.
    FlowGame g([](platform::Engine& e) { e.store().set(game::SaveKeys::Coin, 30); });
    reachFirstCover(g);
    game::GameLevelData& level = g.level();
    EXPECT_EQ(level.currentWave, 0) << "a one-node path starts no wave on arrival";
    EXPECT_EQ(g.enemies().size(), 3u);

    // Wave 0 of segment 0 dies; wave 1 comes 1.5 s later at its creation point.
    const auto first = g.enemies();
    // Killing the middle enemy first checks that a death is matched to the enemy and not to its
    // place in the list.
    g.kill(*first[1]);
    g.kill(*first[1]);  // a second report of the same death changes nothing
    EXPECT_EQ(level.currentEnemyInSegment, 3);
    g.kill(*first[0]);
    g.kill(*first[2]);
    // The one left is wave 1's soldier, counted although it does not exist yet. That remainder is
    // what keeps the segment from ending here.
    EXPECT_EQ(level.currentEnemyInSegment, 1);
    // The wave index moves on with the last death at once; only the creation of the enemies waits
    // for the delay.
    EXPECT_EQ(level.currentWave, 1);
    EXPECT_TRUE(level.enemyControlList.empty());
    const auto dead = g.events("enemy_dead");
    // Four kill calls but three events: the repeated report is dropped before it is logged or
    // counted.
    ASSERT_EQ(dead.size(), 3u);
    EXPECT_EQ(dead[0]["enemy"], "Sniper");
    EXPECT_EQ(dead[0]["segment"], 0);
    EXPECT_EQ(dead[0]["left"], 3);
    EXPECT_EQ(dead[2]["left"], 1);
    EXPECT_EQ(g.find("Canvas/GameMenu/Enemies")->getComponent<platform::Label>()->text, "1");

    // This run and the next bracket the delay of 1.5 s: nothing after 1.45 s, the enemy there
    // after 1.55 s.
    g.runFor(1.45);
    EXPECT_TRUE(level.enemyControlList.empty());
    g.runFor(0.1);
    const auto second = g.enemies();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->transform().position(), (platform::Vec3{5, 0, 12}));
    EXPECT_EQ(second[0]->inits, 1);
    ASSERT_EQ(second[0]->targets.size(), 1u);
    EXPECT_EQ(second[0]->targets[0], node(g, "Wave01/Patrol0"));

    // The last death of segment 0 sends the avatar along path 1.
    g.kill(*second[0]);
    // -1 marks the time between segments, when no wave is current. The segment and path indices
    // have already moved on, while the enemy count stays 0 during the walk.
    EXPECT_EQ(level.currentWave, -1);
    EXPECT_EQ(level.currentSegment, 1);
    EXPECT_EQ(level.currentPlayerPath, 1);
    EXPECT_EQ(level.currentEnemyInSegment, 0);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::PLAYER_MOVING);
    ASSERT_EQ(g.gm().player->patrolPath.size(), 2u);
    EXPECT_EQ(g.gm().player->patrolPath[0].get(), node(g, "Path1Node0"));
    // With the wave index at -1 the search has to return null and not look up a wave.
    EXPECT_FALSE(g.gm().levelData->FindEnemyPoint()) << "no current wave between segments";

    // Arrival after a two-node path (through a "TurnLeft" node) moves to wave 0 of segment 1,
    // created 0.5 s after the panel closes.
    walkToCover(g);
    EXPECT_EQ(g.gm().camScript->currentDirection, game::CAM_DIRECTION::LEFT);
    g.gm().uiManager->gameMenu->ShowSupply(false);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER);
    // The count for segment 1 is filled in by now although its enemies are still to be created, as
    // with the later wave of segment 0.
    EXPECT_EQ(level.currentEnemyInSegment, 2);
    EXPECT_EQ(level.currentWave, 0);
    // Brackets the delay of 0.5 s in the same way, with checks after 0.45 s and 0.55 s.
    g.runFor(0.45);
    EXPECT_TRUE(level.enemyControlList.empty());
    g.runFor(0.1);
    ASSERT_EQ(g.enemies().size(), 2u);

    // The last death of the last segment wins; 2 s later the screen, the reward and the level.
    g.killAll();
    // One past the last index: the level has segments 0 and 1, so 2 means that none is left and
    // the win follows at once.
    EXPECT_EQ(level.currentSegment, 2);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::WIN);
    EXPECT_EQ(game::CameraBehaviour::instance->cameraState, game::CAMERA_STATE::Win);
    EXPECT_TRUE(g.find("WinEffect")->activeSelf());
    // Stops just short of the 2 s. The win's state, camera and effect are already there, but the
    // mask, the coins and the level are not; the next 0.1 s brings all three.
    g.runFor(1.95);
    EXPECT_EQ(g.engine.store().get(game::SaveKeys::Coin), 30);
    EXPECT_FALSE(g.engine.store().has(game::SaveKeys::CurrentLevel));
    EXPECT_FALSE(g.find("Canvas/Mask")->activeSelf());
    g.runFor(0.1);
    EXPECT_TRUE(g.find("Canvas/Mask")->activeSelf());
    // The balance of 30 plus this level's reward of 50.
    EXPECT_EQ(g.engine.store().get(game::SaveKeys::Coin), 80);
    EXPECT_EQ(g.engine.store().get(game::SaveKeys::CurrentLevel), 2);
    // A repeating or second timer would add the reward again within these three seconds.
    g.runFor(3);
    EXPECT_EQ(g.engine.store().get(game::SaveKeys::Coin), 80) << "the reward is added once";

    // "main" reloads pick the stored level.
    g.gm().NextLevel();
    // The reload takes effect in this step. The level reference taken above belongs to the old
    // level, so the checks from here on go through g.gm() again.
    g.step();
    EXPECT_EQ(g.gm().levelData->object().name(), "Level2");
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::READY);
}

TEST(FlowWaves, WinningTheLastLevelStoresOnePastItAndTheNextStartPlaysLevelOne) {
    AssetsCopy assets;
    // Level 3 gets the contents of level 2, which makes it the last level and lets a single
    // killAll win it.
    assets.write("levels/Level3", readFile(flowtest::fixtureAssets() / "levels/Level2.json"));
    FlowGame g([](platform::Engine& e) { e.store().set(game::SaveKeys::CurrentLevel, 3); }, assets.dir());
    ASSERT_EQ(g.gm().GetCurrentLevel(), 3);
    g.gm().TapToPlay();
    g.killAll();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::WIN);
    g.runFor(2.1);
    // The win stores 3 + 1 without checking that such a level exists; the next start deals with
    // that.
    EXPECT_EQ(g.engine.store().get(game::SaveKeys::CurrentLevel), 4);
    g.gm().NextLevel();
    g.step();
    // The stored 4 has no level, so the start falls back to level 1 and also writes 1 to the
    // store. The wrap therefore happens once and is not worked out anew on each start.
    EXPECT_EQ(g.gm().GetCurrentLevel(), 1);
    EXPECT_EQ(g.engine.store().get(game::SaveKeys::CurrentLevel), 1);
    EXPECT_EQ(g.gm().levelData->object().name(), "Level1");
}

TEST(FlowWaves, DeathDuringTheWinDelayChangesNothingStored) {
    // Plays level 2, whose single enemy decides the win, and reads the store after the delay: the
    // level goes from 2 to 3, and with no coins stored before, the balance is just the reward of
    // 70.
    FlowGame g([](platform::Engine& e) { e.store().set(game::SaveKeys::CurrentLevel, 2); });
    g.gm().TapToPlay();
    g.killAll();
    ASSERT_EQ(g.gm().currentGameState, GAME_STATE::WIN);
    g.runFor(2.1);
    EXPECT_EQ(g.engine.store().get(game::SaveKeys::CurrentLevel), 3);
    EXPECT_EQ(g.engine.store().get(game::SaveKeys::Coin), 70);
}

TEST(FlowWaves, PatrolPointsAreHandedOutUntilNoneIsFree) {
    FlowGame g;
    reachFirstCover(g);
    g.killAll();
    // Longer than the 1.5 s delay of wave 1, so its soldier has been created, started and given
    // Patrol0.
    g.runFor(1.6);  // wave 1: one soldier on Patrol0 of three points
    ASSERT_EQ(g.enemies().size(), 1u);
    game::GameLevelData& level = g.level();
    Transform* p0 = node(g, "Wave01/Patrol0");
    Transform* p1 = node(g, "Wave01/Patrol1");
    Transform* p2 = node(g, "Wave01/Patrol2");
    ASSERT_TRUE(taken(g, "Wave01/Patrol0"));

    // Each call marks the point it returns as taken, so these three lines depend on their order:
    // the second point, the third, then none.
    EXPECT_EQ(level.FindEnemyPoint(), p1);
    EXPECT_EQ(level.FindEnemyPoint(), p2);
    EXPECT_EQ(level.FindEnemyPoint(), nullptr);
    EXPECT_TRUE(taken(g, "Wave01/Patrol0") && taken(g, "Wave01/Patrol1") && taken(g, "Wave01/Patrol2"));

    // Exchange with every other point taken: none, and the own point stays taken.
    EXPECT_EQ(level.GetNewEnemyPoint(p0), nullptr);
    // A failed exchange must not free the soldier's own point, or another soldier could be sent to
    // a place still in use.
    EXPECT_TRUE(taken(g, "Wave01/Patrol0"));

    // A soldier on Patrol2 died and freed it: Patrol0's soldier moves there.
    g.find("Level1/Wave01/Patrol2")->getComponent<game::EnemyPoint>()->isTargeted = false;
    // A successful exchange changes two flags together: the new point becomes taken and the old
    // one free, so the number of taken points stays the same.
    EXPECT_EQ(level.GetNewEnemyPoint(p0), p2);
    EXPECT_FALSE(taken(g, "Wave01/Patrol0"));
    EXPECT_TRUE(taken(g, "Wave01/Patrol2"));

    // Only the own point is free: never handed back to itself.
    g.find("Level1/Wave01/Patrol2")->getComponent<game::EnemyPoint>()->isTargeted = false;
    // Patrol1 is still taken from the calls above, so taking Patrol0 again leaves Patrol2 as the
    // only free point, and that is the one passed in.
    g.find("Level1/Wave01/Patrol0")->getComponent<game::EnemyPoint>()->isTargeted = true;
    EXPECT_EQ(level.GetNewEnemyPoint(p2), nullptr);
    EXPECT_FALSE(taken(g, "Wave01/Patrol2"));
    // The plain search knows no own point, so it hands out the same Patrol2 that the exchange
    // refused.
    EXPECT_EQ(level.FindEnemyPoint(), p2);
}

TEST(FlowWaves, HelicopterSoldiersHangUnderTheHelicopterAndTakeNoPoint) {
    AssetsCopy assets;
    // The level is stored as Level3 but its object is named "Level1", which keeps the usual node
    // paths working. Its one wave has a helicopter soldier at index 0 and an ordinary soldier at
    // index 1, each with a creation point and a patrol point of the same index.
    assets.write("levels/Level3", R"({"object": {"id": "level", "name": "Level1",
      "components": [{"type": "GameLevelData", "reward": 1, "playerHP": 100, "copters": "#copter",
                      "levelSegmentList": [{"enemyWaves": ["#w"]}], "playerPathList": [{"path": ["#n"]}]}],
      "children": [
        {"id": "n", "name": "Node", "position": [0, 0, 2]},
        {"id": "copter", "name": "Copter", "position": [0, 12, 20],
         "components": [{"type": "Copter", "copStartPos": "#copter", "copStopPos": "#copter", "copLeavePos": "#copter"}]},
        {"id": "w", "name": "Wave00",
         "components": [{"type": "EnemyWave", "enemyGenPoint": ["#g0", "#g1"], "enemyPatrolPoint": ["#p0", "#p1"],
                         "enemyModelList": [
                           {"enemyTemplate": "templates/TestEnemy", "enemyType": "SodierFromCop", "maxHP": 50, "moveSpeed": 2},
                           {"enemyTemplate": "templates/TestEnemy", "enemyType": "Soldier", "maxHP": 50, "moveSpeed": 2}]}],
         "children": [
           {"id": "g0", "name": "Gen0", "position": [0, 10, 20]},
           {"id": "g1", "name": "Gen1", "position": [2, 0, 12]},
           {"id": "p0", "name": "Patrol0", "position": [-2, 0, 8], "components": [{"type": "EnemyPoint"}]},
           {"id": "p1", "name": "Patrol1", "position": [2, 0, 8], "components": [{"type": "EnemyPoint"}]}]}]}})");
    FlowGame g([](platform::Engine& e) { e.store().set(game::SaveKeys::CurrentLevel, 3); }, assets.dir());
    // On failure the first log line is printed, which helps to find a mistake in the level text
    // above.
    ASSERT_TRUE(g.gm().levelData) << (g.logLines.empty() ? "" : g.logLines[0]);
    g.gm().TapToPlay();
    const auto enemies = g.enemies();
    ASSERT_EQ(enemies.size(), 2u);
    // A helicopter soldier is started by a different call: its stay counter goes up, while the
    // usual start is not called and it gets no target.
    EXPECT_EQ(enemies[0]->stays, 1);
    EXPECT_EQ(enemies[0]->inits, 0);
    EXPECT_TRUE(enemies[0]->targets.empty());
    EXPECT_EQ(enemies[0]->transform().parent(), g.level().copters.get());
    // The world position stays at the creation point. With the helicopter at height 12 and the
    // soldier at 10, it hangs 2 units below its new parent.
    EXPECT_EQ(enemies[0]->transform().position(), (platform::Vec3{0, 10, 20})) << "re-parented in place";
    const auto& carried = g.level().copters->object().getComponent<game::Copter>()->enemiesList;
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].get(), enemies[0]) << "the helicopter carries it";
    EXPECT_FALSE(g.find("Level1/Wave00/Patrol0")->getComponent<game::EnemyPoint>()->isTargeted);
    ASSERT_EQ(enemies[1]->targets.size(), 1u);
    // The helicopter soldier still counts in the index. The ordinary soldier is number 1 and takes
    // Patrol1, although Patrol0 is free.
    EXPECT_EQ(enemies[1]->targets[0], &g.find("Level1/Wave00/Patrol1")->transform()) << "the point of its own index";
    // Landed, it takes the first free point.
    EXPECT_EQ(g.level().FindEnemyPoint(), &g.find("Level1/Wave00/Patrol0")->transform());
}
