// The avatar's walk: nodes reached by the straight distance against the agent's stopping
// distance, turn tags, the single arrival at the cover point, and what closing the supply panel
// starts.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/flow/GameState.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIManager.h"
#include "player_fixture.h"

namespace {

using avatartest::AvatarWorld;
using avatartest::LevelPlan;
using game::CAM_DIRECTION;
using game::CAMERA_STATE;
using game::GAME_STATE;
using platform::Vec3;

constexpr float kStop = 0.5f;  // the fixture agent's stopping distance

float distanceTo(AvatarWorld& w, int segment, int node) {
    const auto& path = w.level().playerPathList[static_cast<std::size_t>(segment)].path;
    return glm::distance(w.avatar(), path[static_cast<std::size_t>(node)]->position());
}

TEST(PlayerWalk, TapToPlayStartsTheWalkAndTheFollowView) {
    LevelPlan plan;
    plan.paths = {{{{0, 0, 6}, ""}, {{0, 0, 12}, ""}}};
    AvatarWorld w(plan);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.gm().currentGameState, GAME_STATE::READY);
    EXPECT_EQ(w.player().nav->object().getComponent<platform::Animator>()->state(), "idle");
    EXPECT_TRUE(w.player().nav->enabled());

    w.gm().TapToPlay();
    EXPECT_EQ(w.gm().currentGameState, GAME_STATE::PLAYER_MOVING);
    EXPECT_EQ(w.modes().cameraState, CAMERA_STATE::ThirdPerson);
    EXPECT_EQ(w.player().animatorController->animator->state(), "run");
    ASSERT_EQ(w.player().patrolPath.size(), 2u);
    EXPECT_EQ(w.player().reachNode, (std::vector<bool>{false, false}));
    EXPECT_EQ(w.player().currentPathIndex, 0);
    EXPECT_NEAR(glm::distance(w.player().nav->destination(), Vec3{0, 0, 6}), 0, 1e-5f);
    // The follow place for the start heading, and the walking offset taken from it.
    const Vec3 p = w.avatar();
    const Vec3 expected{p.x, p.y + avatartest::kTps.y, p.z + avatartest::kTps.z};
    EXPECT_NEAR(glm::distance(w.camera(), expected), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(w.cam().offset, expected - p), 0, 1e-4f);
}

// Right at the first node, left at the second; the left tag on the cover point does nothing.
TEST(PlayerWalk, TurnTagsTurnTheViewOnceWhenTheirNodeIsReached) {
    LevelPlan plan;
    plan.paths = {{{{0, 0, 6}, "TurnRight"}, {{6, 0, 6}, "TurnLeft"}, {{6, 0, 12}, "TurnLeft"}}};
    AvatarWorld w(plan);
    ASSERT_TRUE(w.ok());
    w.gm().TapToPlay();

    ASSERT_TRUE(w.runUntil([&] { return w.cam().currentCamRotate != 0; }));
    EXPECT_LE(distanceTo(w, 0, 0), kStop + 0.1f) << "turned before its node was reached";
    EXPECT_EQ(w.cam().currentCamRotate, 90);
    EXPECT_EQ(w.cam().currentDirection, CAM_DIRECTION::RIGHT);
    EXPECT_EQ(w.player().currentPathIndex, 1);
    EXPECT_NEAR(glm::distance(w.player().nav->destination(), Vec3{6, 0, 6}), 0, 1e-5f);

    ASSERT_TRUE(w.runUntil([&] { return w.cam().currentCamRotate != 90; }));
    EXPECT_LE(distanceTo(w, 0, 1), kStop + 0.1f);
    EXPECT_EQ(w.cam().currentCamRotate, 0);
    EXPECT_EQ(w.cam().currentDirection, CAM_DIRECTION::UP);

    ASSERT_TRUE(w.runUntil([&] { return w.gm().currentGameState == GAME_STATE::SUPPLY; }));
    EXPECT_LE(distanceTo(w, 0, 2), kStop + 0.1f);
    EXPECT_TRUE(w.find("SupplyPanel").activeSelf());
    w.engine().runFor(1);
    EXPECT_EQ(w.cam().currentCamRotate, 0) << "the tag of the last node is not looked at";
    EXPECT_EQ(w.cam().currentDirection, CAM_DIRECTION::UP);
    EXPECT_EQ(w.player().currentPathIndex, 2);
    EXPECT_EQ(w.player().reachNode, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(w.player().animatorController->animator->state(), "cover") << "the flow holds the cover pose";
}

TEST(PlayerWalk, ANodeWithinReachAtTheStartCountsInTheFirstFrame) {
    LevelPlan plan;
    plan.paths = {{{{0, 0, 0.3f}, "TurnLeft"}, {{0, 0, 8}, ""}}};
    AvatarWorld w(plan);
    ASSERT_TRUE(w.ok());
    w.gm().TapToPlay();
    w.engine().step();
    EXPECT_TRUE(w.player().reachNode[0]);
    EXPECT_EQ(w.player().currentPathIndex, 1);
    EXPECT_EQ(w.cam().currentCamRotate, -90);
    EXPECT_EQ(w.cam().currentDirection, CAM_DIRECTION::LEFT);
}

TEST(PlayerWalk, TheCoverPointOpensTheSupplyPanelOnlyOnce) {
    LevelPlan plan;
    plan.paths = {{{{0, 0, 5}, ""}}};
    AvatarWorld w(plan);
    ASSERT_TRUE(w.ok());
    w.gm().TapToPlay();
    ASSERT_TRUE(w.runUntil([&] { return w.gm().currentGameState == GAME_STATE::SUPPLY; }));
    platform::SceneObject& panel = w.find("SupplyPanel");
    EXPECT_TRUE(panel.activeSelf());

    // Pushed away and walking back onto the same point, still in the walking state.
    panel.setActive(false);
    w.gm().SetState(GAME_STATE::PLAYER_MOVING);
    w.player().transform().setPosition({0, 0, 2});
    w.engine().step();
    EXPECT_GT(distanceTo(w, 0, 0), 2.5f);
    w.player().nav->setDestination({0, 0, 5});
    w.engine().runFor(3);
    EXPECT_LE(distanceTo(w, 0, 0), kStop + 0.1f) << "the agent walked back to its destination";
    EXPECT_EQ(w.gm().currentGameState, GAME_STATE::PLAYER_MOVING);
    EXPECT_FALSE(panel.activeSelf());
}

// Closing the panel (the real close: supplies reloaded, bar shown, fight started) resets the
// segment's count and, for a path of two or more nodes only, moves on to the next wave.
TEST(PlayerWalk, ClosingTheSupplyPanelStartsTheFight) {
    struct Case {
        std::vector<avatartest::PathNode> path;
        int waveAfter;
    };
    const Case cases[] = {
        {{{{0, 0, 4}, ""}}, 0},
        {{{{0, 0, 3}, ""}, {{0, 0, 6}, ""}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.size());
        LevelPlan plan;
        plan.paths = {c.path};
        plan.wavesPerSegment = 2;
        AvatarWorld w(plan);
        ASSERT_TRUE(w.ok());
        w.gm().TapToPlay();
        ASSERT_TRUE(w.runUntil([&] { return w.gm().currentGameState == GAME_STATE::SUPPLY; }));
        w.level().currentEnemyInSegment = 0;
        w.gm().uiManager->gameMenu->ShowSupply(false);
        EXPECT_EQ(w.gm().currentGameState, GAME_STATE::COVER);
        EXPECT_EQ(w.level().currentEnemyInSegment, 2);
        EXPECT_EQ(w.level().currentWave, c.waveAfter);
        EXPECT_FALSE(w.find("SupplyPanel").activeSelf());
    }
}

// The second segment's path is walked from where the first ended; the heading carries over.
TEST(PlayerWalk, TheNextSegmentWalksTheNextPath) {
    LevelPlan plan;
    plan.paths = {{{{0, 0, 3}, "TurnRight"}, {{4, 0, 3}, ""}}, {{{8, 0, 3}, ""}, {{12, 0, 3}, ""}}};
    AvatarWorld w(plan);
    ASSERT_TRUE(w.ok());
    w.gm().TapToPlay();
    ASSERT_TRUE(w.runUntil([&] { return w.gm().currentGameState == GAME_STATE::SUPPLY; }));
    w.gm().uiManager->gameMenu->ShowSupply(false);
    w.level().ActiveNextWave();  // the segment's only wave is done
    EXPECT_EQ(w.gm().currentGameState, GAME_STATE::PLAYER_MOVING);
    EXPECT_EQ(w.level().currentPlayerPath, 1);
    EXPECT_EQ(w.player().reachNode, (std::vector<bool>{false, false}));
    EXPECT_NEAR(glm::distance(w.player().nav->destination(), Vec3{8, 0, 3}), 0, 1e-5f);
    EXPECT_EQ(w.cam().currentDirection, CAM_DIRECTION::RIGHT);
    // The follow place for heading RIGHT: beside the avatar on the -x side.
    const Vec3 p = w.avatar();
    EXPECT_NEAR(glm::distance(w.camera(), Vec3{p.x + avatartest::kTps.z, p.y + avatartest::kTps.y, p.z}), 0, 1e-4f);
    ASSERT_TRUE(w.runUntil([&] { return w.gm().currentGameState == GAME_STATE::SUPPLY; }));
    EXPECT_LE(distanceTo(w, 1, 1), kStop + 0.1f);
}

}  // namespace
