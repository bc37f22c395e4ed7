// The avatar's poses and collider heights, its start per level type, the supplies and its bar,
// and the collider at death and continue.
#include <gtest/gtest.h>

#include "game/flow/GameState.h"
#include "game/player/PlayerHealthBar.h"
#include "game/player/GunCatalogue.h"
#include "game/player/ShootController.h"
#include "game/player/WeaponPlayer.h"
#include "game/ui/SupplyManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "player_fixture.h"

namespace {

using avatartest::AvatarWorld;
using avatartest::LevelPlan;
using game::GAME_STATE;
using platform::Vec3;

// Puts the avatar into a state or calls it directly, then reads back what the animator, the box
// collider and the supply bar show. State changes go through the flow controller and need a frame
// before the pose follows, while direct calls such as GetShield, InitSupply or DieAnimation are
// checked at once. Each test builds its own AvatarWorld, and the supply tests get theirs as a
// member of their fixture. Where a pose must not restart, the animator's switch count is compared
// before and after.
const platform::Animator& animator(AvatarWorld& w) { return *w.player().animatorController->animator; }
Vec3 boxSize(AvatarWorld& w) { return w.player().object().getComponent<platform::BoxCollider>()->size(); }

// The flow controller asks for the pose every frame of these states; the box height follows.
TEST(PlayerPose, ThePoseAndTheColliderHeightFollowTheState) {
    AvatarWorld w;
    ASSERT_TRUE(w.ok());
    struct Case {
        GAME_STATE state;
        const char* anim;
        float height;
    };
    // The order makes the pose and height change in both directions: down into cover, up to shoot,
    // and down again. Width and depth stay 1 throughout, and 1.9 is the full height the scene
    // gives the box.
    const Case cases[] = {
        {GAME_STATE::SUPPLY, "cover", 0.75f},
        {GAME_STATE::SHOOTING, "shoot", 1.9f},
        {GAME_STATE::COVER, "cover", 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        w.gm().SetState(c.state);
        w.engine().step();
        EXPECT_EQ(animator(w).state(), c.anim);
        EXPECT_EQ(boxSize(w), (Vec3{1, c.height, 1}));
    }
    // A held pose is asked for again each frame without restarting it.
    w.gm().SetState(GAME_STATE::SUPPLY);
    w.engine().step();
    // Counted after one frame in the new state, so that a switch on entering it is not mistaken
    // for a restart.
    const int switches = animator(w).switches();
    w.engine().runFrames(10);
    EXPECT_EQ(animator(w).switches(), switches);
}

TEST(PlayerPose, AJeepLevelStandsTheAvatarAtTheGunWithoutItsAgent) {
    LevelPlan plan;
    plan.car = true;
    AvatarWorld w(plan);
    ASSERT_TRUE(w.ok());
    // No frame has been stepped and nothing tapped yet: the pose and the disabled agent come from
    // loading the level.
    EXPECT_EQ(animator(w).state(), "standCar");
    EXPECT_FALSE(w.player().nav->enabled());
    const Vec3 start = w.avatar();
    w.gm().TapToPlay();
    EXPECT_EQ(w.gm().currentGameState, GAME_STATE::SHOOTING);
    w.gm().SetState(GAME_STATE::PLAYER_MOVING);  // even so, a car level never walks
    w.engine().runFor(1);
    // The level still has its default path with a node at z = 8, so a walking avatar would have
    // had somewhere to go within that second.
    EXPECT_EQ(w.avatar(), start);
}

// A run level arms the avatar's own weapon id (2 in the fixture); a car level hands over no id,
// so the catalogue stays as the scene left it and no gun is in the hand.
TEST(PlayerPose, EachLevelTypeArmsItsOwnGun) {
    for (const bool car : {false, true}) {
        SCOPED_TRACE(car ? "car level" : "run level");
        LevelPlan plan;
        plan.car = car;
        plan.guns = true;
        AvatarWorld w(plan);
        ASSERT_TRUE(w.ok());
        const game::ShootController& shoot = *w.player().shootController;
        // Asserted first, because the loops below dereference the catalogue's entries.
        ASSERT_EQ(shoot.catalogue->guns.size(), 3u);
        if (car) {
            EXPECT_FALSE(shoot.currentWeapon);
            // The scene gives the guns no active key. All three still being active shows that no
            // gun was selected and the others hidden.
            for (const auto& gun : shoot.catalogue->guns) EXPECT_TRUE(gun->object().activeSelf());
            continue;
        }
        EXPECT_EQ(shoot.activeWeapon, 2);
        ASSERT_TRUE(shoot.currentWeapon);
        EXPECT_EQ(shoot.currentWeapon->weaponID, 2);
        for (int id = 0; id < 3; ++id)
            EXPECT_EQ(shoot.catalogue->Gun(id)->object().activeSelf(), id == 2) << id;
    }
}

// googletest creates the fixture anew for each test, so flags and pools changed in one do not
// reach the next. A failed ASSERT in SetUp keeps the test body from running on a world that did
// not load.
class PlayerSupply : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w.ok()); }
    game::SupplyManager& supply() { return *w.gm().supplyManager; }
    game::PlayerHealthBar& bar() { return *w.player().shieldBar; }
    // Looks at the object's own flag and not at its parents, so a part can count as shown while
    // the bar above it is hidden.
    bool shown(const platform::Component& c) { return c.object().activeSelf(); }
    AvatarWorld w;
};

TEST_F(PlayerSupply, ShieldWithAHalfUsedHelmetRefillsBothPools) {
    supply().hasHat = 1;
    // Half of the full helmet pool of 25, with the shield nearly empty at 3 of 50. Both have to
    // come back full.
    w.gm().currentHat = 12.5f;
    w.gm().currentShield = 3;
    w.player().GetShield();
    EXPECT_EQ(supply().hasShied, 1);
    EXPECT_FLOAT_EQ(w.gm().currentHat, 25);
    EXPECT_FLOAT_EQ(w.gm().currentShield, 50);
    EXPECT_TRUE(shown(bar()));
    EXPECT_TRUE(shown(*bar().redBar));
    EXPECT_FLOAT_EQ(bar().redBar->fillAmount(), 1);
    EXPECT_FALSE(shown(*bar().hatIcon)) << "the shield reward does not show the helmet parts";
}

TEST_F(PlayerSupply, HelmetGrantShowsItsParts) {
    // Below zero on purpose: the grant has to set the pool to 50, while adding 50 would give 46.
    w.gm().currentShield = -4;
    w.player().GetHat();
    EXPECT_EQ(supply().hasHat, 1);
    EXPECT_FLOAT_EQ(w.gm().currentHat, 25);
    EXPECT_FLOAT_EQ(w.gm().currentShield, 50);
    EXPECT_TRUE(shown(bar()));
    EXPECT_TRUE(shown(*bar().greenBar));
    EXPECT_TRUE(shown(*bar().hatIcon));
    EXPECT_FALSE(shown(*bar().redBar));
}

// A part whose flag is 0 keeps whatever it showed before.
TEST_F(PlayerSupply, InitSupplyShowsWhatTheFlagsCallFor) {
    struct Case {
        int hat, shield;
        bool redBefore;
        bool bar, green, hat_, red;
    };
    // The helmet flag brings the bar, the green part and the icon; the shield flag brings the bar
    // and the red part. With neither flag the bar is hidden, yet in the last row the red part
    // keeps its own flag on.
    const Case cases[] = {
        {1, 0, true, true, true, true, true},
        {1, 0, false, true, true, true, false},
        {0, 1, false, true, false, false, true},
        {1, 1, false, true, true, true, true},
        {0, 0, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hat << c.shield << c.redBefore);
        // The cases share one world, so each starts from known flags. The bar begins shown, so the
        // row without supplies proves that it gets hidden.
        bar().object().setActive(true);
        for (auto* part : {&*bar().greenBar, &*bar().hatIcon}) part->object().setActive(false);
        bar().redBar->object().setActive(c.redBefore);
        supply().hasHat = c.hat;
        supply().hasShied = c.shield;
        w.player().InitSupply();
        EXPECT_EQ(shown(bar()), c.bar);
        EXPECT_EQ(shown(*bar().greenBar), c.green);
        EXPECT_EQ(shown(*bar().hatIcon), c.hat_);
        EXPECT_EQ(shown(*bar().redBar), c.red);
    }
}

TEST(PlayerEnd, DeathSwitchesTheColliderOffAndAContinueOnWithoutAnAnimation) {
    AvatarWorld w;
    ASSERT_TRUE(w.ok());
    platform::Collider& collider = *w.player().playerCollider;
    // No frame is stepped in this test, so the pose the flow controller asks for each frame cannot
    // replace the ones set here.
    w.player().DieAnimation();
    EXPECT_FALSE(collider.enabled());
    EXPECT_EQ(animator(w).state(), "die");
    const int switches = animator(w).switches();
    w.player().Respawn();
    EXPECT_TRUE(collider.enabled());
    // The count is compared as well as the name, since a restart of the same pose would leave the
    // name unchanged.
    EXPECT_EQ(animator(w).switches(), switches);
    EXPECT_EQ(animator(w).state(), "die");
    w.player().WinAnimation();
    EXPECT_EQ(animator(w).state(), "win");
}

}  // namespace
