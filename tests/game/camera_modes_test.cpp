// Camera modes: the views that are re-applied every frame, the order of modes through a level
// and in the trace, and the jeep level's views.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/flow/GameState.h"
#include "player_fixture.h"

namespace {

using avatartest::AvatarWorld;
using avatartest::LevelPlan;
using game::CAMERA_STATE;
using game::GAME_STATE;
using platform::Quat;
using platform::Vec3;

// Gives the angle in degrees. The absolute value is needed because a quaternion and its negation
// are the same rotation. Above 0.999999 the result snaps to 0, so two rotations less than about
// 0.16 degrees apart count as equal, whatever smaller tolerance a caller passes.
float angleBetween(Quat a, Quat b) {
    const float d = std::abs(glm::dot(a, b));
    return d > 0.999999f ? 0 : glm::degrees(2 * std::acos(std::min(d, 1.0f)));
}

// Collects the mode names in trace order, duplicates included, so a view that logged itself again
// every frame would show up as a longer list. Both callers build their world with true as the
// second argument.
std::vector<std::string> cameraModes(AvatarWorld& w) {
    std::vector<std::string> modes;
    for (const auto& line : w.trace())
        if (line["type"] == "camera" && line["what"] == "mode") modes.push_back(line["mode"].get<std::string>());
    return modes;
}

TEST(CameraModes, TheReadyViewHoldsItsPlaceWithALevelLook) {
    AvatarWorld w;
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.modes().cameraState, CAMERA_STATE::Ready);
    // Place and rotation are both spoiled first, so the checks pass only if the next step applies
    // the view again.
    w.cam().transform().setPosition({9, 9, 9});
    w.cam().transform().setRotation(platform::euler(30, 40, 0));
    w.engine().step();
    EXPECT_NEAR(glm::distance(w.camera(), avatartest::kReady), 0, 1e-5f);
    EXPECT_NEAR(angleBetween(w.cam().transform().rotation(), platform::identityRotation()), 0, 1e-3f)
        << "the ready transform's own rotation is not used";
}

// Win and death views follow the avatar for as long as they last, and repeat to the same place.
TEST(CameraModes, WinAndDeathViewsKeepTheirOffsetFromTheAvatar) {
    struct Case {
        bool win;
        Vec3 offset;  // for heading UP after a right and a left turn
    };
    const Case cases[] = {
        {true, {0, avatartest::kWin.y, avatartest::kWin.z}},
        {false, {0, avatartest::kDie.y, 2 * avatartest::kDie.z}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win ? "win" : "die");
        AvatarWorld w;
        ASSERT_TRUE(w.ok());
        w.gm().TapToPlay();
        w.engine().runFor(0.5);
        // Right then left brings the heading back to UP with a turn of 0, which is why the
        // rotation expected below is the identity.
        w.cam().TurnRightCam();
        w.cam().TurnLeftCam();
        c.win ? w.modes().SwitchWin() : w.modes().SwitchDie();
        const Vec3 once = w.camera();
        c.win ? w.modes().SwitchWin() : w.modes().SwitchDie();
        EXPECT_EQ(w.camera(), once) << "a second switch lands on the same place";
        EXPECT_EQ(w.modes().cameraState, c.win ? CAMERA_STATE::Win : CAMERA_STATE::Death);
        // With the agent off, nothing walks the avatar away from the spot set on the next line, so
        // the expected camera place is that spot plus the offset.
        w.player().nav->setEnabled(false);
        w.player().transform().setPosition({4, 0, 9});
        w.engine().step();
        EXPECT_NEAR(glm::distance(w.camera(), Vec3{4, 0, 9} + c.offset), 0, 1e-4f);
        EXPECT_NEAR(angleBetween(w.cam().transform().rotation(), platform::identityRotation()), 0, 1e-3f);
    }
}

TEST(CameraModes, AFootLevelRunsReadyFollowAndTheEndViewsInOrder) {
    AvatarWorld w({}, true);
    ASSERT_TRUE(w.ok());
    w.engine().runFor(0.5);
    w.gm().TapToPlay();
    w.engine().runFor(0.5);
    w.gm().GameOver();
    w.engine().runFor(0.5);
    // The continue: shooting again from the follow view.
    w.gm().SetState(GAME_STATE::SHOOTING);
    // State and view are put back by separate calls; together they add just one ThirdPerson entry
    // between Death and Win.
    w.modes().Switch3RD();
    w.engine().runFor(0.5);
    w.gm().GameWin();
    w.engine().runFor(3);
    EXPECT_EQ(cameraModes(w), (std::vector<std::string>{"Ready", "ThirdPerson", "Death", "ThirdPerson", "Win"}))
        << "one line per switch of mode, none for the views repeated every frame";
}

TEST(CameraModes, AJeepLevelOrbitsTheJeepAndComesBackToItAfterAContinue) {
    LevelPlan plan;
    plan.car = true;
    AvatarWorld w(plan, true);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.modes().cameraState, CAMERA_STATE::Jeep);
    EXPECT_NEAR(glm::distance(w.camera(), avatartest::kJeepStart), 0, 1e-5f);
    // The offset is already filled in before the first step, as the start place relative to the
    // avatar.
    EXPECT_NEAR(glm::distance(w.cam().offset, avatartest::kJeepStart - w.avatar()), 0, 1e-5f);
    w.engine().runFor(0.5);
    EXPECT_NEAR(glm::distance(w.camera(), avatartest::kJeepStart), 0, 1e-5f) << "no orbit before shooting";

    w.gm().TapToPlay();
    w.engine().step();
    const Vec3 jeep = w.level().playerCar->position();
    // No finger drags here, so both orbit angles are 0 and the pivot height and arm add up
    // unrotated: the camera stands at the jeep plus {0.4, 3.7, -0.5}.
    const Vec3 orbit = jeep + Vec3{0, 1.7f, 0} + Vec3{0.4f, 2, -0.5f};
    EXPECT_NEAR(glm::distance(w.camera(), orbit), 0, 1e-4f);

    w.gm().GameOver();
    w.engine().runFor(0.5);
    w.gm().SetState(GAME_STATE::SHOOTING);
    // The same call that gives ThirdPerson on a foot level gives Jeep on a car level.
    w.modes().Switch3RD();
    EXPECT_EQ(w.modes().cameraState, CAMERA_STATE::Jeep);
    // The orbit is compared with the place worked out before the death, which also requires the
    // jeep to have stood still since.
    w.engine().step();
    EXPECT_NEAR(glm::distance(w.camera(), orbit), 0, 1e-4f) << "the orbit is around the jeep again";
    EXPECT_EQ(cameraModes(w), (std::vector<std::string>{"Jeep", "Death", "Jeep"}));
}

}  // namespace
