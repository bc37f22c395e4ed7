// The on-foot gun: loading guns into the hand, the shot countdown, the reload ring, the two rays
// of a shot and where its damage lands, shots at open sky, and when nothing fires at all.
#include <glm/geometric.hpp>

#include "game/enemies/DamageInfo.h"
#include "game/player/HitSurface.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "tests/game/shoot_fixture.h"

namespace shoottest {
namespace {

using game::GAME_STATE;

// Loads guns into the hand of a ShootController, holds or lifts a simulated finger frame by frame,
// and checks which frames fire and where each shot lands. The timing tests go through Frame and
// Hold, where the flow controller and the countdown both take part; the ray and damage tests often
// call ShootWeapon or DrawShoot directly to skip the wait. The countdown starts at 0.5, falls by
// rate times seconds while shooting, and fires on reaching 0.4, so rate 1 gives a shot each 0.1 s.
// Init must follow a change of a gun's shootRate, since it takes the rate over and restarts the
// countdown.
constexpr float kNear = 1e-4f;

// Compares axis by axis, so a failure names the vector through its text and shows which component
// is off.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kNear) << what;
    EXPECT_NEAR(a.y, b.y, kNear) << what;
    EXPECT_NEAR(a.z, b.z, kNear) << what;
}

// ---- loading guns ----------------------------------------------------------------------

using ShootLoading = ShootRange;

TEST_F(ShootLoading, NegativeIdChangesNothing) {
    // Differs from the 0.5 that loading a gun sets, so a reset would be noticed.
    shooter->shotDecay = 0.3f;
    shooter->Init(-1);
    EXPECT_FALSE(shooter->currentWeapon);
    EXPECT_FALSE(shooter->gunMuzzle);
    EXPECT_EQ(shooter->activeWeapon, 0);
    EXPECT_FLOAT_EQ(shooter->shotDecay, 0.3f);
    for (const char* name : {"GunA", "GunB", "GunC"}) EXPECT_FALSE(object(name).activeSelf()) << name;
}

TEST_F(ShootLoading, InitPutsTheGunInTheHandAndResetsTheCountdown) {
    shooter->shotDecay = 0.1f;
    shooter->Init(1);
    game::WeaponPlayer& b = gun("GunB");
    EXPECT_EQ(shooter->currentWeapon.get(), &b);
    EXPECT_EQ(shooter->activeWeapon, 1);
    EXPECT_TRUE(object("GunB").activeSelf());
    EXPECT_EQ(b.transform().parent(), &object("RightHand").transform());
    ExpectNear(b.transform().localPosition(), {0.05f, 0.1f, 0.2f}, "hand placement");
    // Compared by the angle between the two rotations, because a rotation and its negated
    // quaternion are the same turn with different components.
    EXPECT_LT(platform::angleBetween(b.transform().localRotation(), platform::euler(0, 90, 0)), 0.01f);
    ASSERT_TRUE(shooter->gunMuzzle);
    EXPECT_EQ(shooter->gunMuzzle->object().name(), "FireRoot");
    EXPECT_EQ(shooter->gunMuzzle->parent(), &b.transform());
    EXPECT_FLOAT_EQ(shooter->shotDecay, 0.5f);
    // The factor is the gun's own shootRate, copied when it is loaded.
    EXPECT_FLOAT_EQ(shooter->shotRateFactor, 0.05f);
}

TEST_F(ShootLoading, SwitchingHidesTheOldGunAndShootsFromTheNewMuzzleWithItsDamage) {
    shooter->Init(0);
    shooter->SwitchWeapon(1);
    EXPECT_FALSE(object("GunA").activeSelf());
    EXPECT_TRUE(object("GunB").activeSelf());

    SetState(GAME_STATE::SHOOTING);
    shooter->ShootWeapon();
    ASSERT_EQ(target->hits.size(), 1u);
    // GunB's damage; GunA's would be 10, so the value tells which gun fired.
    EXPECT_FLOAT_EQ(target->hits[0].damage, 25);
    const auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    // No frame has run since the shot, so the bullet still stands where it was created and can be
    // compared with the muzzle.
    const Vec3 muzzle = object("GunB").transform().find("FireRoot")->position();
    ExpectNear(bullets[0]->initPos, muzzle, "bullet start");
    ExpectNear(bullets[0]->transform().position(), muzzle, "bullet placed at the muzzle");
}

TEST_F(ShootLoading, UnknownIdsKeepTheGunInTheHandWithAMessage) {
    shooter->Init(0);
    // Again not 0.5: a refused id must not restart the countdown either.
    shooter->shotDecay = 0.45f;
    // Valid ids are 0 to 2, so 3 is the first one past the end, and -2 below is under the range.
    shooter->Init(3);
    shooter->SwitchWeapon(-2);
    EXPECT_EQ(shooter->currentWeapon.get(), &gun("GunA"));
    EXPECT_EQ(shooter->activeWeapon, 0);
    EXPECT_TRUE(object("GunA").activeSelf());
    EXPECT_FLOAT_EQ(shooter->shotDecay, 0.45f);
    EXPECT_TRUE(log.contains("no gun with id 3 in the catalogue of 3"));
    EXPECT_TRUE(log.contains("no gun with id -2"));
}

TEST_F(ShootLoading, BrokenGunDataIsReportedAndNeverCrashes) {
    // GunC has no "FireRoot" and a bullet template without a Projectile.
    shooter->Init(2);
    EXPECT_TRUE(log.contains("has no \"FireRoot\""));
    SetState(GAME_STATE::SHOOTING);
    shooter->ShootWeapon();
    engine.step();
    EXPECT_EQ(target->hits.size(), 1u) << "the shot itself still works, from the gun's own place";
    EXPECT_TRUE(log.contains("has no Projectile"));
    EXPECT_TRUE(Named("Dud").empty()) << "the useless copy is removed";
}

// ---- the shot countdown ----------------------------------------------------------------

struct CountdownCase {
    const char* what;
    float rate;
    float dt;
    int frames;
    std::vector<int> shots;  // frames of holding in SHOOTING that fire
};

TEST_F(ShootRange, CountdownFiresAtTheGunsRate) {
    // A shot needs 0.1 of countdown. At rate 0.8 a frame takes 0.8 / 60 = 0.0133, so 7 frames give
    // 0.093 and the 8th fires. The second shot comes at frame 16, not 15, because the countdown
    // restarts at 0.5 and drops what it overshot. In the last row a frame of 0.25 s spans two and
    // a half intervals and still fires once.
    const std::vector<CountdownCase> cases = {
        {"rate 1: every 0.1 s", 1, kFrame, 30, {6, 12, 18, 24, 30}},
        {"rate 1 at 30 frames a second", 1, 1.0f / 30, 9, {3, 6, 9}},
        {"rate 0.05: every 2 s", 0.05f, kFrame, 240, {120, 240}},
        {"rate 0.8: 0.125 s rounds up to whole frames", 0.8f, kFrame, 16, {8, 16}},
        {"rate 0 never fires", 0, kFrame, 600, {}},
        {"frames longer than the interval: one shot a frame, no overshoot kept", 1, 0.25f, 3, {1, 2, 3}},
    };
    for (const CountdownCase& c : cases) {
        // Set ahead of Init, which copies the rate; changing it afterwards would leave the old
        // pace running.
        gun("GunA").shootRate = c.rate;
        shooter->Init(0);
        SetState(GAME_STATE::SHOOTING);
        EXPECT_EQ(Hold(c.frames, "gun_rifle", c.dt), c.shots) << c.what;
        // Lifts the finger, so the next case starts with a new press.
        Frame(false);
    }
}

// The shop's figure for a gun is what a held finger really fires with it.
TEST_F(ShootRange, ShotsASecondAreWhatAHeldFingerFires) {
    // These rates need 6, 8, 12 and 120 frames a shot, all whole numbers, so rounding up to a
    // frame costs nothing. Over 480 frames that makes about 80, 60, 40 and 4 shots, and one shot
    // of difference is allowed.
    for (const float rate : {1.0f, 0.75f, 0.5f, 0.05f}) {
        gun("GunA").shootRate = rate;
        shooter->Init(0);
        SetState(GAME_STATE::SHOOTING);
        const std::size_t fired = Hold(8 * 60, "gun_rifle").size();
        EXPECT_NEAR(static_cast<float>(fired), shooter->catalogue->ShotsPerSecond(gun("GunA")) * 8, 1.0f) << rate;
        Frame(false);
    }
    EXPECT_EQ(shooter->catalogue->Gun(1), &gun("GunB"));
    // Ids on both sides of the range give a null pointer instead of an entry.
    for (const int id : {-1, 3}) EXPECT_EQ(shooter->catalogue->Gun(id), nullptr) << id;
}

TEST_F(ShootRange, LiftingTheFingerKeepsTheCountdownForTheNextHold) {
    shooter->Init(0);  // rate 1: one shot every 6 frames
    SetState(GAME_STATE::COVER);
    // The press frame still sees COVER (the flow controller turns it into SHOOTING), then
    // 9 frames of shooting: a shot after 6 and half an interval more.
    EXPECT_EQ(Hold(10, "gun_rifle"), std::vector<int>{7});
    Frame(false);
    EXPECT_EQ(gm->currentGameState, GAME_STATE::COVER);
    // The shot put the value back to 0.5, and the 3 frames after it took off 3 / 60 = 0.05.
    EXPECT_NEAR(shooter->shotDecay, 0.45f, 1e-5f);
    for (int i = 0; i < 30; ++i) Frame(false);
    EXPECT_NEAR(shooter->shotDecay, 0.45f, 1e-5f) << "nothing runs while the finger is up";
    // Press again: after the press frame, 3 more frames finish the interval.
    EXPECT_EQ(Hold(10, "gun_rifle"), (std::vector<int>{4, 10}));
}

TEST_F(ShootRange, LoadingAGunRestartsTheCountdown) {
    shooter->Init(0);
    SetState(GAME_STATE::SHOOTING);
    Hold(5, "gun_rifle");  // one frame short of a shot
    // Loading the gun that is already in the hand counts as loading too. Without the restart the
    // next shot would come on frame 1 of the following hold.
    shooter->SwitchWeapon(0);
    EXPECT_EQ(Hold(6, "gun_rifle"), std::vector<int>{6}) << "a full interval again";
}

// ---- the reload ring -------------------------------------------------------------------

TEST_F(ShootRange, PressInCoverShowsTheRingOnlyForSlowGuns) {
    struct Case {
        float rate;
        bool shown;
    };
    // The limit lies at 0.1 and includes it: 0.1 shows the ring, 0.11 does not.
    for (const Case c : {Case{0.1f, true}, Case{0.11f, false}, Case{0.05f, true}, Case{1, false}}) {
        gun("GunA").shootRate = c.rate;
        shooter->Init(0);
        // The ring appears only on a press made in cover, so the state is put back for each rate.
        // The same press frame also moves the game on to SHOOTING.
        SetState(GAME_STATE::COVER);
        Frame(true);
        EXPECT_EQ(ring->object().activeSelf(), c.shown) << "rate " << c.rate;
        EXPECT_EQ(gm->currentGameState, GAME_STATE::SHOOTING);
        Frame(true);
        Frame(false);
        EXPECT_FALSE(ring->object().activeSelf()) << "lifting hides it, rate " << c.rate;
    }
}

TEST_F(ShootRange, RingFillsWithTheCountdownAndLiftingHidesItForAnyGun) {
    shooter->Init(1);  // rate 0.05: 0.1 of countdown in 2 s
    SetState(GAME_STATE::COVER);
    Frame(true);
    // 60 frames at rate 0.05 take off 0.05, half of the 0.1 that a shot needs. The press frame
    // before them does not count, as it still saw COVER.
    Hold(60, "gun_sniper");  // 1 s of shooting: half way
    EXPECT_NEAR(RingFill(), 0.5f, 1e-3f);
    Hold(60, "gun_sniper");  // the shot resets it
    EXPECT_NEAR(RingFill(), 1.0f, 1e-3f) << "filled on the frame of the shot";
    Hold(1, "gun_sniper");
    // One frame after the reset the ring has run for 1 of 120 frames, about 0.008.
    EXPECT_LT(RingFill(), 0.02f);

    shooter->Init(0);  // a fast gun does not show the ring, but lifting hides it anyway
    // Switched on by hand, because a gun of rate 1 would not show it.
    ring->object().setActive(true);
    Frame(false);
    EXPECT_FALSE(ring->object().activeSelf());
}

// ---- the shot: aim ray, muzzle ray, damage ---------------------------------------------

TEST_F(ShootRange, ShotDamagesWhatTheMuzzleRaySeesAndSendsTheHitUpTheParents) {
    shooter->Init(0);
    SetState(GAME_STATE::SHOOTING);
    // Six frames are exactly one interval at rate 1. The state is already SHOOTING, so no frame is
    // lost to the press.
    Hold(6, "gun_rifle");
    ASSERT_EQ(target->hits.size(), 1u);
    ASSERT_EQ(targets->hits.size(), 1u) << "the parent's receiver gets it too";
    const game::DamageInfo& hit = target->hits[0];
    const Vec3 muzzle = shooter->gunMuzzle->position();
    // The point where the camera's ray meets the target in this range. Other tests here use the
    // same numbers, so moving the camera or the target means changing them all.
    const Vec3 aimPoint{2, 1.5f, 19.75f};
    ExpectNear(hit.location, aimPoint, "nothing in the way: the aim point");
    // The hit travels from the muzzle towards the aim point, not along the camera's view.
    ExpectNear(hit.direction, glm::normalize(aimPoint - muzzle), "the muzzle ray's direction");
    EXPECT_FLOAT_EQ(hit.damage, 10);
    EXPECT_EQ(hit.bodyPart.get(), object("Target").getComponent<platform::Collider>());
    EXPECT_FALSE(hit.origin);
    EXPECT_FLOAT_EQ(shooter->shotDecay, 0.5f);
}

TEST_F(ShootRange, SomethingBetweenMuzzleAndAimPointTakesTheHit) {
    shooter->Init(0);
    const Vec3 muzzle = shooter->gunMuzzle->position();
    const Vec3 aimPoint{2, 1.5f, 19.75f};
    // A crate on the muzzle's line that the camera's ray passes beside.
    platform::SceneObject& crate = engine.scene().createObject("Crate");
    // A quarter of the way from the muzzle to the aim point, close enough to the gun that the
    // camera's ray, which starts elsewhere, misses the crate.
    crate.transform().setPosition(muzzle + (aimPoint - muzzle) * 0.25f);
    crate.addComponent<platform::BoxCollider>().setSize({0.4f, 0.4f, 0.4f});
    HitLog& crateLog = crate.addComponent<HitLog>();
    auto& physics = engine.service<platform::PhysicsWorld>();
    // Checks the set-up itself. If the camera saw the crate, the aim point would lie on it and the
    // test would no longer tell the two rays apart.
    const auto aim = physics.raycast(camera->transform().position(), camera->transform().forward(), 500);
    ASSERT_TRUE(aim);
    ASSERT_EQ(&aim->collider->object(), &object("Target")) << "the camera still sees the target";

    shooter->ShootWeapon();
    EXPECT_TRUE(target->hits.empty());
    ASSERT_EQ(crateLog.hits.size(), 1u);
    // The expected point and normal come from casting the muzzle ray again, so the test needs no
    // worked-out position on the crate's surface.
    const auto onCrate = physics.raycast(muzzle, glm::normalize(aimPoint - muzzle), 500);
    ASSERT_TRUE(onCrate);
    ExpectNear(crateLog.hits[0].location, onCrate->point, "damage where the muzzle ray lands");
    const auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    ExpectNear(bullets[0]->targetPos, onCrate->point, "the bullet flies to the crate");
    ExpectNear(bullets[0]->normalPos, onCrate->normal, "and marks its surface");
}

TEST_F(ShootRange, ShotsAtOpenSkyOrAtTheShooterOnlyCostTheShot) {
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 lookAt;
        bool backstop;  // a wall behind the avatar, for the muzzle's ray to aim at
    };
    const std::vector<Case> cases = {
        {"open sky", {2, 1.5f, -2}, {2, 40, 5}, false},
        {"the aim ray meets the avatar's own collider", {0, 0.5f, -3}, {0, 0.5f, 10}, false},
        {"the muzzle ray meets the avatar's own collider", {3, 0, 2}, {0.3f, -2, -5}, true},
    };
    for (const Case& c : cases) {
        platform::SceneObject* wall = nullptr;
        if (c.backstop) {
            wall = &engine.scene().createObject("Backstop");
            // The wall is 0.5 deep, so its near face lies at z = -5, the depth of this case's
            // lookAt point. The camera's ray ends there, and the muzzle's ray has to go back
            // through the avatar to reach it.
            wall->transform().setPosition({0, 0, -5.25f});
            wall->addComponent<platform::BoxCollider>().setSize({20, 20, 0.5f});
        }
        shooter->Init(0);
        camera->transform().setPosition(c.from);
        camera->transform().setRotation(platform::lookRotation(c.lookAt - c.from));
        // Set after Init, which would overwrite it. One frame at rate 1 takes off 0.0167 and
        // brings 0.41 below 0.4, so the single frame that follows fires.
        shooter->shotDecay = 0.41f;
        // Plays counts from the start of the test, so each case compares with its own starting
        // number.
        const int before = Plays("gun_rifle");
        SetState(GAME_STATE::SHOOTING);
        Frame(true);
        EXPECT_EQ(Plays("gun_rifle"), before + 1) << c.what << ": the sound plays";
        EXPECT_FLOAT_EQ(shooter->shotDecay, 0.5f) << c.what << ": the countdown resets";
        EXPECT_TRUE(Bullets().empty()) << c.what << ": no bullet";
        EXPECT_TRUE(target->hits.empty()) << c.what << ": no damage";
        for (auto* e : object("Flash").getComponentsInChildren<platform::ParticleEffect>())
            EXPECT_TRUE(e->particles().empty()) << c.what << ": no muzzle flash";
        Frame(false);
        // Removed so that the wall cannot stop the rays of a case added later.
        if (wall) engine.destroy(*wall);
    }
}

TEST_F(ShootRange, EachShotFlashesEveryMuzzleEffectOnce) {
    shooter->Init(0);
    // Called directly with a point and a surface normal, so only the visible side of a shot runs,
    // without aiming or damage.
    shooter->DrawShoot({2, 1.5f, 19.75f}, {0, 0, -1});
    const auto& flash = *object("Flash").getComponent<platform::ParticleEffect>();
    const auto& sparks = *object("Sparks").getComponent<platform::ParticleEffect>();
    // One burst of each effect; a second emission would raise the counts above 5 and 3.
    EXPECT_EQ(flash.particles().size(), 5u);
    EXPECT_EQ(sparks.particles().size(), 3u);
    const auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    const Vec3 along = glm::normalize(Vec3{2, 1.5f, 19.75f} - shooter->gunMuzzle->position());
    ExpectNear(bullets[0]->transform().forward(), along, "the bullet looks at its target");
}

// Where the bullet arrives it leaves the mark of the nearest HitSurface at or above what the shot
// reached (a person's spray, a car's smoke), else its own. Each case adds a surface to the last.
TEST_F(ShootRange, TheBulletLeavesTheMarkOfWhatItReached) {
    struct Case {
        const char* what;
        const char* on;    // the object given a HitSurface, nullptr none
        const char* mark;  // its mark
        const char* expected;
    };
    const Case cases[] = {
        {"no surface: the bullet's own mark", nullptr, nullptr, "Mark"},
        {"a surface above the object hit", "Targets", "templates/Spray", "Spray"},
        {"the nearest surface counts", "Target", "templates/Smoke", "Smoke"},
    };
    // Loaded once for all cases. The surfaces are never taken off again, so the order of the table
    // matters: Targets is the parent, and Target then overrides it by being nearer.
    shooter->Init(0);
    SetState(GAME_STATE::SHOOTING);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.on) {
            std::string error;
            auto& surface = object(c.on).addComponent<game::HitSurface>();
            surface.mark.asset = engine.loader().loadTemplate(c.mark, &error);
            ASSERT_TRUE(surface.mark) << error;
        }
        shooter->ShootWeapon();
        // Gives the bullet up to 60 frames to arrive and stops early once it is gone.
        for (int i = 0; i < 60 && !Bullets().empty(); ++i) engine.step(kFrame);
        ASSERT_TRUE(Bullets().empty()) << "the bullet arrived";
        // All three marks are counted, so a wrong mark left in addition to the right one fails
        // too.
        for (const char* mark : {"Mark", "Spray", "Smoke"})
            EXPECT_EQ(Named(mark).size(), std::string(mark) == c.expected ? 1u : 0u) << mark;
        // Waits until the marks of this case are gone, otherwise the next case would count them
        // again.
        engine.runFor(2.1);  // the marks go
    }
}

// ---- when nothing fires ----------------------------------------------------------------

TEST_F(ShootRange, NothingFiresAfterTheEndOfPlayOnJeepLevelsOrOverAButton) {
    struct Case {
        const char* what;
        GAME_STATE state;
        bool jeepLevel;
        bool overButton;
    };
    const std::vector<Case> cases = {
        {"won", GAME_STATE::WIN, false, false},
        {"dead", GAME_STATE::DEAD, false, false},
        {"jeep level", GAME_STATE::SHOOTING, true, false},
        {"finger on a HUD button", GAME_STATE::SHOOTING, false, true},
    };
    platform::SceneObject& canvas = engine.scene().createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    platform::SceneObject& button = engine.scene().createObject("Button", &canvas.transform());
    auto& rect = button.addComponent<platform::UiRect>();
    // With anchors and pivot at zero the button's corner lies at the canvas origin, so the 200 by
    // 200 rectangle has (100, 100) at its middle.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.size = {200, 200};
    button.addComponent<platform::Image>();
    button.addComponent<platform::Button>();
    const Vec2 onButton{100, 100};

    for (const Case& c : cases) {
        gun("GunA").shootRate = 0.1f;  // slow: a press in cover would show the ring
        shooter->Init(0);
        // Only the level type is switched on the loaded level; it is set for each case so that the
        // jeep row does not carry over into the next.
        gm->levelData->currentLevelType = c.jeepLevel ? game::levelType::PLAYER_CAR : game::levelType::PLAYER_RUN;
        SetState(c.state);
        const Vec2 at = c.overButton ? onButton : kScreenCentre;
        int fired = 0;
        // At rate 0.1 a shot takes 60 frames, so 120 frames would hold two shots if the countdown
        // were running.
        for (int i = 0; i < 120; ++i) {
            const int before = Plays("gun_rifle");
            Frame(true, kFrame, at);
            fired += Plays("gun_rifle") - before;
        }
        EXPECT_EQ(fired, 0) << c.what;
        // Checked besides the sound: a countdown that ran on silently would fire as soon as
        // shooting was allowed again.
        EXPECT_FLOAT_EQ(shooter->shotDecay, 0.5f) << c.what << ": the countdown stands";
        Frame(false, kFrame, at);
    }

    // A press in cover on the button shows no ring.
    gm->levelData->currentLevelType = game::levelType::PLAYER_RUN;
    SetState(GAME_STATE::COVER);
    // GunA still has rate 0.1 from the loop, slow enough for the ring to appear on a press away
    // from the button.
    Frame(true, kFrame, onButton);
    EXPECT_FALSE(ring->object().activeSelf());
}

}  // namespace
}  // namespace shoottest
