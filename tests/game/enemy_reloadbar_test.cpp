// The reload ring over a soldier: it fills over its time, faces along the view's path turn, and
// hides itself once full.
#include "enemy_fixture.h"

#include "game/camera/GameCamera.h"

namespace enemytest {
namespace {

using ReloadRing = Battlefield;

TEST_F(ReloadRing, FillsFacesTheViewAndHidesWhenFull) {
    platform::SceneObject& camObject = engine.scene().createObject("Camera");
    game::GameCamera& cam = camObject.addComponent<game::GameCamera>();
    cam.setEnabled(false);  // only its path turn is read here
    gm->camScript = &cam;
    cam.currentCamRotate = 90;

    const Soldier s = addSoldier({0, 0, 0});
    // With the soldier turned 30 degrees and the path turn at 90, a ring that merely followed its
    // parent would be 60 degrees off and fail the check below.
    s.transform().setRotation(platform::angleAxis(30, platform::kUp));
    s.ring->setActive(true);
    // A step is a quarter of a second here, so a one-second ring reads 0.25 after one step, 0.75
    // after three and 1.0 after four.
    s.ringBar->Init(1.0f);
    step();
    EXPECT_FLOAT_EQ(s.ringFill->fillAmount(), 0.25f);
    EXPECT_NEAR(platform::angleBetween(s.ring->transform().rotation(), platform::angleAxis(90, platform::kUp)), 0,
                1e-3f)
        << "world yaw of the view's path turn, whatever the soldier's own facing";
    step(2);
    EXPECT_FLOAT_EQ(s.ringFill->fillAmount(), 0.75f);
    EXPECT_TRUE(s.ring->activeSelf());
    step();
    EXPECT_FLOAT_EQ(s.ringFill->fillAmount(), 1.0f);
    EXPECT_FALSE(s.ring->activeSelf()) << "full: it hides itself";
    EXPECT_FLOAT_EQ(s.ringBar->Timer(), 0);

    cam.currentCamRotate = -180;
    s.ring->setActive(true);
    // The first step has to give a full ring, not the result of a division by zero.
    s.ringBar->Init(0.0f);  // a zero reload time
    step();
    EXPECT_FLOAT_EQ(s.ringFill->fillAmount(), 1.0f);
    EXPECT_FALSE(s.ring->activeSelf());
    EXPECT_NEAR(platform::angleBetween(s.ring->transform().rotation(), platform::angleAxis(180, platform::kUp)), 0,
                1e-3f);
}

TEST_F(ReloadRing, TheSoldierStartsItWithItsReloadTime) {
    game::EnemyWave& wave = addWave();
    platform::Transform& p = addPoint(wave, {0, 0, 0});
    const Soldier s = addSoldier({0, 0, 0}, Type::Soldier, 1, Times{1.0f, 3.0f, 0.5f});
    start(s, &p);
    EXPECT_FLOAT_EQ(s.controller->timeReloadMax, 3.0f) << "copied from the weapon by Init";
    EXPECT_FLOAT_EQ(s.controller->timeShooting, 0.5f);
    // The point lies under the soldier's feet, so one step settles the arrival and the next four
    // use up its second of standing.
    step(1 + frames(1.0f));
    ASSERT_TRUE(s.ring->activeSelf());
    EXPECT_FLOAT_EQ(s.ringBar->TimerMax(), 3.0f);
    // Eleven of the twelve reload steps: ring and state must both hold until the last one, where
    // they change together.
    step(frames(3.0f) - 1);
    EXPECT_TRUE(s.ring->activeSelf());
    EXPECT_EQ(s.state(), State::Reload);
    step();
    EXPECT_FALSE(s.ring->activeSelf()) << "full as the shot goes";
    EXPECT_EQ(s.state(), State::Shoot);
}

}  // namespace
}  // namespace enemytest
