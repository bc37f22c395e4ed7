// The controller's per-frame pointer handling: cover and shooting by level type, and the frozen
// step while the pointer rests on a HUD button (where a lift still takes cover on foot).
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/camera/CameraBehaviour.h"
#include "game/flow/SaveKeys.h"
#include "game/player/Player.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/SettingsStore.h"

using flowtest::FlowGame;
using game::GAME_STATE;

namespace {

const platform::Vec2 kWorld{540, 1500};        // open screen, nothing of the HUD
const platform::Vec2 kHudButton{200, 400};     // the HUD's button (upper left)
const platform::Vec2 kHudLabel{880, 400};      // a HUD image and label without a button (upper right)

// The collider's size shows which pose the controller last applied, so the tests can see whether
// its step ran even when the state stays the same.
platform::Vec3 bodySize(FlowGame& g) { return g.find("Player")->getComponent<platform::BoxCollider>()->size(); }

void carLevel(platform::Engine& e) { e.store().set(game::SaveKeys::CurrentLevel, 2); }

}  // namespace

TEST(FlowPointer, RunLevelHoldShootsAndReleaseTakesCover) {
    FlowGame g;
    // The state is set directly, which skips the start menu and the walk to cover.
    g.gm().SetState(GAME_STATE::COVER);
    g.step();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER);
    EXPECT_EQ(bodySize(g), game::Player::kCoverSize);

    g.press(kWorld);
    g.step();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::SHOOTING);
    // Holding goes on shooting without a new press, as on foot the controller goes by whether the
    // finger is down.
    g.step(5);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::SHOOTING);
    EXPECT_EQ(bodySize(g), game::Player::kFireSize);

    g.release();
    g.step();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER);
    // The frame that sees the lift changes only the state; the body still has its firing size. The
    // cover size comes with the next frame, hence the second step before the check.
    g.step();
    EXPECT_EQ(bodySize(g), game::Player::kCoverSize);
}

TEST(FlowPointer, AFingerAlreadyDownShootsInTheFirstFrameOfCover) {
    FlowGame g;
    g.gm().SetState(GAME_STATE::SUPPLY);
    g.press(kWorld);
    g.step(3);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::SUPPLY) << "a held finger does nothing in SUPPLY";
    EXPECT_EQ(bodySize(g), game::Player::kCoverSize);
    // The press was seen frames ago, in SUPPLY, so no new press arrives with COVER. The held
    // finger alone has to start the shooting; the car level's test below expects the opposite.
    g.gm().SetState(GAME_STATE::COVER);
    g.step();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::SHOOTING);
}

TEST(FlowPointer, APointerOnAHudButtonFreezesTheStepInEveryState) {
    struct Case {
        GAME_STATE state;
        // Only SHOOTING uses false, because there it is the lift that changes the state.
        bool pressFirst;  // held before the frame (else released in the frame)
    };
    const Case cases[] = {
        {GAME_STATE::COVER, true},  {GAME_STATE::SHOOTING, false}, {GAME_STATE::SUPPLY, true},
        {GAME_STATE::READY, true},  {GAME_STATE::PLAYER_MOVING, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::enumName(c.state));
        // The label run is the control: the same pointer action on a part of the HUD without a
        // button must go through as usual, which shows that the button causes the freeze.
        for (const bool onButton : {true, false}) {
            SCOPED_TRACE(onButton ? "on the button" : "on a label without a button");
            FlowGame g;
            g.press(onButton ? kHudButton : kHudLabel);
            if (!c.pressFirst) {
                // This frame uses up the press, so that the frame under test sees only the
                // release.
                g.step();
                g.release();
            }
            // A pose the controller would overwrite in SUPPLY, COVER and SHOOTING.
            g.find("Player")->getComponent<platform::BoxCollider>()->setSize({2, 2, 2});
            // Set after any earlier frame, so exactly one controller step runs between this state
            // and the checks.
            g.gm().SetState(c.state);
            g.step();
            if (onButton && c.state == GAME_STATE::SHOOTING) {
                // The one exception: a finger lifted over a button still takes cover.
                EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER);
                // Over a button the cover size is there in the same frame as the change of state,
                // while a lift elsewhere leaves the firing size for one more frame, as the label
                // branch checks.
                EXPECT_EQ(bodySize(g), game::Player::kCoverSize);
                g.step(3);
                EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER) << "and stays there";
            } else if (onButton) {
                EXPECT_EQ(g.gm().currentGameState, c.state);
                // The marker size is neither of the two poses, so finding it unchanged proves that
                // the controller's step did not touch the body.
                EXPECT_EQ(bodySize(g), (platform::Vec3{2, 2, 2}));
            } else if (c.state == GAME_STATE::COVER) {
                EXPECT_EQ(g.gm().currentGameState, GAME_STATE::SHOOTING);
            } else if (c.state == GAME_STATE::SHOOTING) {
                EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER);
                EXPECT_EQ(bodySize(g), game::Player::kFireSize);
            } else if (c.state == GAME_STATE::SUPPLY) {
                EXPECT_EQ(bodySize(g), game::Player::kCoverSize);
            } else {
                // READY and PLAYER_MOVING ignore the pointer with or without a button, so only the
                // state is compared here.
                EXPECT_EQ(g.gm().currentGameState, c.state);
            }
        }
    }
}

TEST(FlowPointer, CarLevelStartsShootingAndEachPressOrReleaseToggles) {
    FlowGame g(carLevel);
    ASSERT_EQ(g.gm().levelData->currentLevelType, game::levelType::PLAYER_CAR);
    EXPECT_EQ(game::CameraBehaviour::instance->cameraState, game::CAMERA_STATE::Jeep);
    g.gm().TapToPlay();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::SHOOTING);
    EXPECT_FALSE(g.find("Canvas/StartMenu")->activeSelf());
    EXPECT_EQ(g.enemies().at(0)->inits, 1) << "the first wave starts";

    // No finger is down, yet shooting goes on: in a car level it is the moment of release that
    // takes cover, not the lack of a touch.
    g.step(3);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::SHOOTING) << "no release yet";
    // This press finds the game already shooting and changes nothing by itself; it is needed so
    // that there is a release to follow.
    g.press(kWorld);
    g.step();
    g.release();
    g.step();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER);
    g.step(3);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER);
    g.press(kWorld);
    g.step();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::SHOOTING);
    g.step(3);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::SHOOTING) << "holding is not pressing again";
    g.release();
    g.step();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER);

    // A finger held into COVER does not shoot until it is pressed anew.
    g.press(kWorld);
    g.step();
    // Forces COVER while the finger stays down. On foot the next frame would shoot again; here the
    // press has already been used, so three more frames change nothing.
    g.gm().SetState(GAME_STATE::COVER);
    g.step(3);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::COVER);
}

TEST(FlowPointer, TapOnThePlayButtonStartsTheWalkTheCameraAndTheFirstWave) {
    FlowGame g;
    ASSERT_EQ(game::CameraBehaviour::instance->cameraState, game::CAMERA_STATE::Ready);
    ASSERT_TRUE(g.find("Canvas/StartMenu")->activeSelf());
    g.press({540, 960});  // the play button at the centre of the screen
    g.step();
    g.release();
    g.step();
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::PLAYER_MOVING);
    EXPECT_FALSE(g.find("Canvas/StartMenu")->activeSelf());
    EXPECT_EQ(game::CameraBehaviour::instance->cameraState, game::CAMERA_STATE::ThirdPerson);
    for (const auto* e : g.enemies()) EXPECT_EQ(e->inits, 1);
    const auto states = g.events("state");
    // Event 0 is the start-up entry into READY, so the tap's change is event 1. The size is
    // asserted first because both lines below index into the list.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[1]["from"], "READY");
    EXPECT_EQ(states[1]["to"], "PLAYER_MOVING");
}
