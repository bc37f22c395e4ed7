// The crosshair at the screen centre (its rectangle, the states that show it) and the aim
// carrier turning towards the camera's yaw while shooting.
#include "game/enemies/EnemyBase.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/shoot_fixture.h"

namespace shoottest {
namespace {

using game::AimController;
using game::GAME_STATE;

// The expected x and y halve the screen as an integer and the texture as a float, then subtract:
// 1080 / 2 is 540, less 16.5 for the 33-pixel texture gives 523.5, and 960 less 8.5 gives 951.5.
// So one more pixel on an even screen side moves nothing, while an odd texture lands on a half
// pixel.
TEST(AimCrosshairRect, CentredWithIntegerHalvesOfTheScreen) {
    struct Case {
        int screenW, screenH, texW, texH;
        platform::ScreenRect expected;
    };
    const std::vector<Case> cases = {
        {1080, 1920, 64, 64, {508, 928, 64, 64}},
        {1081, 1920, 64, 64, {508, 928, 64, 64}},  // 1081 / 2 is 540
        {1080, 1921, 64, 64, {508, 928, 64, 64}},
        {1080, 1920, 33, 17, {523.5f, 951.5f, 33, 17}},  // odd textures keep their half pixel
        {1920, 1080, 64, 32, {928, 524, 64, 32}},
    };
    for (const Case& c : cases) {
        const platform::ScreenRect r = AimController::CrosshairRect(c.screenW, c.screenH, c.texW, c.texH);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.screenW << "x" << c.screenH;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.screenW << "x" << c.screenH;
        EXPECT_FLOAT_EQ(r.w, c.expected.w);
        EXPECT_FLOAT_EQ(r.h, c.expected.h);
    }
}

class AimRange : public ShootRange {
protected:
    void SetUp() override {
        ShootRange::SetUp();
        aim = object("Player").getComponent<AimController>();
    }
    // The list holds the draws of the latest frame and does not pile up: tests that step through
    // several showing states expect one entry after each step. Call it again after every step.
    const std::vector<platform::TextureDraw>& Draws() {
        return engine.service<platform::UiSystem>().textureDraws();
    }
    // What is left of a difference of `degrees` after `frames` turning steps at 60 a second.
    static float Remaining(float degrees, int frames) {
        // The turning speed grows with the difference, so each frame closes a share of difference
        // x 0.15 / 60: 40 becomes 36, then 32.76. The share shrinks along with the gap, which is
        // why about 0.65 degrees are still left of 40 after 600 frames.
        for (int i = 0; i < frames; ++i) degrees -= degrees * degrees * 0.15f / 60;
        return degrees;
    }
    float CarrierYaw() { return platform::eulerAngles(aim->transform().rotation()).y; }

    // Points at the component on the Player object and is not owned here. It is looked up again in
    // each SetUp.
    AimController* aim = nullptr;
};

TEST_F(AimRange, CrosshairShowsWhileWalkingInCoverAndShooting) {
    struct Case {
        GAME_STATE state;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {GAME_STATE::READY, false},  {GAME_STATE::SUPPLY, false}, {GAME_STATE::PLAYER_MOVING, true},
        {GAME_STATE::COVER, true},   {GAME_STATE::SHOOTING, true}, {GAME_STATE::WIN, false},
        {GAME_STATE::DEAD, false},
    };
    // All states run in one engine, so a hidden state that follows a showing one also proves that
    // the crosshair goes away again.
    for (const Case& c : cases) {
        SetState(c.state);
        engine.step();
        // An assertion that stops the test, because the lines below index the first draw.
        ASSERT_EQ(Draws().size(), c.drawn ? 1u : 0u) << static_cast<int>(c.state);
        if (!c.drawn) continue;
        EXPECT_EQ(Draws()[0].texture, "sprites/cross64");
        // 508 and 928 are 540 - 32 and 960 - 32, so they rest on the fixture's screen being 1080 x
        // 1920.
        EXPECT_FLOAT_EQ(Draws()[0].rect.x, 508);
        EXPECT_FLOAT_EQ(Draws()[0].rect.y, 928);
        EXPECT_FLOAT_EQ(Draws()[0].rect.w, 64);
        EXPECT_FLOAT_EQ(Draws()[0].rect.h, 64);
    }
}

TEST_F(AimRange, CrosshairFollowsTheScreenAndItsOwnSize) {
    SetState(GAME_STATE::COVER);
    // Screen and texture change after the component is already running, so the rectangle has to be
    // worked out from the current values, not kept from start-up. 1081 / 2 is still 540, hence
    // 523.5.
    engine.screen().width = 1081;
    aim->crosshair = "sprites/wide";  // 33 x 17
    engine.step();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_FLOAT_EQ(Draws()[0].rect.x, 523.5f);
    EXPECT_FLOAT_EQ(Draws()[0].rect.y, 951.5f);
    EXPECT_FLOAT_EQ(Draws()[0].rect.w, 33);
    EXPECT_FLOAT_EQ(Draws()[0].rect.h, 17);
}

TEST_F(AimRange, NoCrosshairWithoutATexture) {
    // Shooting is a state that shows the crosshair, so an empty draw list here comes from the
    // texture name alone.
    SetState(GAME_STATE::SHOOTING);
    for (const char* texture : {"", "sprites/missing"}) {
        aim->crosshair = texture;
        engine.step();
        EXPECT_TRUE(Draws().empty()) << '"' << texture << '"';
    }
}

// The crosshair changes while the shot's own aim ray ends on a live enemy: an enemy whose body is
// the hit collider or one of its parents; never a dying one, the sky, or a body of no enemy.
TEST_F(AimRange, CrosshairTurnsOverALiveEnemyOnly) {
    using State = game::EnemyBase::ENEMY_STATE;
    auto& enemy = object("Targets").addComponent<game::EnemyBase>();
    aim->crosshairOnEnemy = "sprites/wide";
    struct Case {
        const char* what;
        Vec3 look;  // the camera's euler angles
        State state;
        const char* texture;
    };
    const std::vector<Case> cases = {
        {"on the enemy's body", {0, 0, 0}, State::Shoot, "sprites/wide"},
        {"on a dying enemy", {0, 0, 0}, State::Die, "sprites/cross64"},
        {"at the empty sky behind", {0, 180, 0}, State::Shoot, "sprites/cross64"},
    };
    SetState(GAME_STATE::SHOOTING);
    for (const Case& c : cases) {
        AimFrom({2, 1.5f, -2}, c.look);
        enemy.currentState = c.state;
        engine.step();
        ASSERT_EQ(Draws().size(), 1u) << c.what;
        EXPECT_EQ(Draws()[0].texture, c.texture) << c.what;
        EXPECT_EQ(aim->OverEnemy(), c.texture == std::string("sprites/wide")) << c.what;
    }

    // A body that is not an enemy's leaves the crosshair as it is.
    enemy.currentState = State::Shoot;
    AimFrom({2, 1.5f, -2}, {0, 0, 0});
    engine.destroy(enemy);
    engine.step();
    engine.step();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].texture, "sprites/cross64");
}

TEST_F(AimRange, CarrierTurnsTowardsTheCameraYawOnlyWhileShooting) {
    camera->angleH = 40;
    camera->currentCamRotate = 0;
    SetState(GAME_STATE::COVER);
    Frame(false);
    EXPECT_NEAR(CarrierYaw(), 0, 1e-4f) << "cover: no turn";

    SetState(GAME_STATE::SHOOTING);
    Frame(true);
    // 40 degrees left, 0.15 x 40 x 1/60 = 10 % of it closes in one frame.
    EXPECT_NEAR(CarrierYaw(), 4, 0.01f);
    // Starts at 1 because one shooting frame has already run, which makes 600 in all to match
    // Remaining(40, 600).
    for (int i = 1; i < 600; ++i) Frame(true);
    EXPECT_NEAR(40 - CarrierYaw(), Remaining(40, 600), 0.01f) << "small differences close slowly";

    // The path's turns count: the target is angleH + currentCamRotate.
    aim->transform().setRotation(platform::identityRotation());
    // -10 + 90 is a difference of 80, and one frame closes 80 x 80 x 0.15 / 60 = 16 degrees. Using
    // currentCamRotate alone would give 20.25, so the tolerance tells the two apart.
    camera->angleH = -10;
    camera->currentCamRotate = 90;
    Frame(true);
    EXPECT_NEAR(CarrierYaw(), 80 * 0.15f * 80 / 60, 0.05f);
}

TEST_F(AimRange, TinyDifferencesAreLeftAlone) {
    SetState(GAME_STATE::SHOOTING);
    camera->currentCamRotate = 0;
    for (const float diff : {0.1f, 0.15f}) {
        aim->transform().setRotation(platform::identityRotation());
        camera->angleH = diff;
        Frame(true);
        // Without a dead zone, 0.15 degrees would still turn the carrier by about 0.00006 in one
        // frame, well above this tolerance.
        EXPECT_NEAR(CarrierYaw(), 0, 1e-6f) << diff << " degrees count as none";
    }
    aim->transform().setRotation(platform::identityRotation());
    camera->angleH = 2;
    Frame(true);
    // The step for 2 degrees is 4 x 0.15 / 60 = 0.01, twice the bound.
    EXPECT_GT(CarrierYaw(), 0.005f) << "2 degrees turn it";
}

TEST_F(AimRange, TargetKeepsNoPitch) {
    aim->transform().setRotation(platform::euler(10, 0, 0));
    camera->angleH = 0;
    camera->angleV = 25;  // the camera looks up; the carrier does not follow
    SetState(GAME_STATE::SHOOTING);
    for (int i = 0; i < 600; ++i) Frame(true);
    // The pitch runs from 10 towards 0 by the same turning rule as the yaw, leaving about 0.62.
    // Following the camera's angleV would have taken it towards 25 instead.
    EXPECT_NEAR(platform::eulerAngles(aim->transform().rotation()).x, Remaining(10, 600), 0.01f);
    EXPECT_NEAR(CarrierYaw(), 0, 1e-3f);
}

}  // namespace
}  // namespace shoottest
