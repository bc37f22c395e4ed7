// The jeep's mounted gun on a small range: the avatar put on the gun, the held-finger countdown
// at different rates and frame times, shots at a target and at open sky, the muzzle flash and
// the mount's turn after the camera.
#include <gtest/gtest.h>

#include <vector>

#include "game/camera/GameCamera.h"
#include "game/enemies/HitReceiver.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/player/JeepCar.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "player_fixture.h"

namespace {

using game::GAME_STATE;
using platform::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

class HitLog : public platform::Component, public game::HitReceiver {
public:
    std::vector<game::DamageInfo> hits;
    void HitCallback(const game::DamageInfo& d) override { hits.push_back(d); }
};

platform::EngineConfig JeepConfig() {
    platform::EngineConfig c;
    c.assetsDir = RIDGELINE_TEST_DATA "/weapons";
    return c;
}

class JeepRange : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.loadSceneNow("jeep")) << engine.lastError();
        gm = game::GameManager::instance;
        ASSERT_NE(gm, nullptr);
        gm->levelData = object("Level").getComponent<game::GameLevelData>();
        jeep = object("Jeep").getComponent<game::JeepCar>();
        camera = object("Main Camera").getComponent<game::GameCamera>();
        target = &object("Target").addComponent<HitLog>();
        gm->player->Init();  // what the flow controller's start-up does on a jeep level
        Frame(false);        // the jeep's first frame: the avatar goes onto the mount
        gm->SetState(GAME_STATE::SHOOTING);
    }

    platform::SceneObject& object(const char* name) {
        platform::SceneObject* o = engine.scene().findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    void Frame(bool down, float dt = kFrame) {
        engine.service<platform::Input>().setSample({down, {540, 960}, down ? 1 : 0, true});
        engine.step(dt);
    }
    int Shots() { return engine.service<platform::Audio>().playCount("gun_jeep"); }
    // Frames (1 = the first) of a hold that fired, each frame `dt` long.
    std::vector<int> Hold(int frames, float dt = kFrame) {
        std::vector<int> fired;
        for (int i = 1; i <= frames; ++i) {
            const int before = Shots();
            Frame(true, dt);
            if (Shots() > before) fired.push_back(i);
        }
        return fired;
    }
    int Bullets() {
        int n = 0;
        for (platform::SceneObject* o : engine.scene().objects())
            if (o->getComponent<game::Projectile>() && !o->destroyed()) ++n;
        return n;
    }
    bool FlashShows() { return object("Flash").activeSelf(); }

    platform::Engine engine{JeepConfig()};
    platform::CaptureLog log{engine.log()};
    game::GameManager* gm = nullptr;
    game::JeepCar* jeep = nullptr;
    game::GameCamera* camera = nullptr;
    HitLog* target = nullptr;
};

TEST_F(JeepRange, TheAvatarStandsAtItsPlaceAndRidesTheMount) {
    platform::Transform& avatar = gm->player->transform();
    EXPECT_EQ(avatar.position(), (Vec3{0, 1, -0.5}));
    EXPECT_EQ(avatar.parent(), &object("Mount").transform());
    EXPECT_FLOAT_EQ(jeep->shotDecay, jeep->originalShotDecay) << "reset before the first frame";
}

TEST_F(JeepRange, TheRateFactorSetsTheIntervalAndZeroNeverFires) {
    struct Case {
        float factor;
        std::vector<int> fired;  // in 24 frames at 60 a second
    };
    // The countdown runs from 0.5 to 0.4 - 2 frame times: 0.1333 s of held time per shot.
    const Case cases[] = {
        {1, {8, 16, 24}},
        {2, {4, 8, 12, 16, 20, 24}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        jeep->shotRateFactor = c.factor;
        jeep->shotDecay = jeep->originalShotDecay;
        EXPECT_EQ(Hold(24), c.fired);
        Frame(false);
    }
}

TEST_F(JeepRange, TheCountdownIsKeptAcrossALift) {
    EXPECT_EQ(Hold(5), std::vector<int>{});
    Frame(false);
    Frame(false);
    EXPECT_EQ(Hold(5), (std::vector<int>{3})) << "5 + 3 held frames make the interval";
}

TEST_F(JeepRange, AFrameLongerThanATenthOfASecondDoesNotStopTheGun) {
    // 0.5 - 3/60 - 0.3 lands below the 0.2 floor, where the countdown no longer moves; the
    // interval has run out, so that frame fires and the gun goes on at its rate.
    EXPECT_EQ(Hold(3), std::vector<int>{});
    EXPECT_EQ(Hold(1, 0.3f), std::vector<int>{1});
    EXPECT_EQ(Hold(24), (std::vector<int>{8, 16, 24}));
}

TEST_F(JeepRange, AHitSendsTheJeepsDamageAndABulletFliesFromTheMuzzle) {
    camera->transform().setPosition({0, 2.4f, -2});
    camera->transform().setEulerAngles({0, 0, 0});
    EXPECT_EQ(Hold(8), std::vector<int>{8});
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_FLOAT_EQ(target->hits[0].damage, 30);
    EXPECT_NEAR(target->hits[0].location.z, 19.75f, 1e-3f);
    EXPECT_EQ(Bullets(), 1);
}

TEST_F(JeepRange, AShotAtOpenSkyPlaysTheSoundAndResetsWithNoBullet) {
    camera->transform().setPosition({0, 2.4f, -2});
    camera->transform().setEulerAngles({-60, 0, 0});  // looking up, past the target
    EXPECT_EQ(Hold(8), std::vector<int>{8});
    EXPECT_FLOAT_EQ(jeep->shotDecay, jeep->originalShotDecay);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_EQ(Bullets(), 0);
}

TEST_F(JeepRange, TheFlashShowsWhileHeldInShootingAndHidesOnTheLift) {
    gm->SetState(GAME_STATE::WIN);  // the finger goes down where the flow ignores it
    Frame(true);
    gm->SetState(GAME_STATE::COVER);
    Frame(true);
    EXPECT_FALSE(FlashShows()) << "held in COVER shows nothing";
    Frame(false);
    EXPECT_EQ(gm->currentGameState, GAME_STATE::COVER);
    Frame(true);
    EXPECT_EQ(gm->currentGameState, GAME_STATE::SHOOTING) << "a press in COVER leans out";
    EXPECT_TRUE(FlashShows()) << "and the flash shows in that frame";
    Frame(false);
    EXPECT_FALSE(FlashShows()) << "hidden in the frame of the lift";
    EXPECT_EQ(gm->currentGameState, GAME_STATE::COVER);
}

TEST_F(JeepRange, TheMountTurnsAFractionOfTheWayFromTheBodyToTheCameraYaw) {
    struct Case {
        float body, camera, expected;  // yaws, degrees; the mount's turn away from the body
    };
    const Case cases[] = {
        {40, 40, 0},                      // along the body when the yaws agree
        {0, 30, 30 * 30 * 0.15f * kFrame},  // A x 0.15 x frame time of the way: 7.5 % of 30 degrees
        {10, -10, 20 * 20 * 0.15f * kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        jeep->transform().setEulerAngles({0, c.body, 0});
        camera->angleH = c.camera;
        Frame(false);
        const platform::Quat mount = object("Mount").transform().rotation();
        EXPECT_NEAR(platform::angleBetween(mount, jeep->transform().rotation()), c.expected, 0.01f);
        const float towards = platform::angleBetween(mount, platform::euler(0, c.camera, 0));
        EXPECT_NEAR(towards, std::abs(c.camera - c.body) - c.expected, 0.01f) << "turned towards the camera";
    }
}

// The whole jeep level: the flow controller leans out on the press, the drag orbits the camera,
// the mount follows the camera's yaw and the shots go where the camera looks.
TEST(JeepLevel, AFingerHeldAndDraggedAimsTheGunThroughTheOrbitingCamera) {
    avatartest::LevelPlan plan;
    plan.car = true;
    plan.jeepGun = true;
    avatartest::AvatarWorld w(plan);
    ASSERT_TRUE(w.ok());
    platform::Engine& engine = w.engine();
    EXPECT_EQ(w.player().transform().parent(), nullptr) << "before the jeep's first frame";
    engine.step();
    EXPECT_EQ(w.player().transform().parent(), &w.find("JeepMount").transform()) << "the avatar rides the mount";

    // A wall to the right of the jeep's heading, out of the line of a level view.
    platform::SceneObject& wall = engine.scene().createObject("Wall");
    wall.transform().setPosition({4.5f, 3, 21});
    wall.addComponent<platform::BoxCollider>().setSize({4, 6, 0.5f});
    HitLog& hits = wall.addComponent<HitLog>();

    auto finger = std::make_unique<platform::ScriptedInput>();
    platform::ScriptedInput& pointer = *finger;
    engine.service<platform::Input>().setBackend(std::move(finger));
    w.gm().TapToPlay();
    w.gm().SetState(GAME_STATE::COVER);
    const double t0 = engine.time().now;
    pointer.press(t0, {540, 1200});
    engine.runFor(1.0);
    EXPECT_EQ(w.gm().currentGameState, GAME_STATE::SHOOTING) << "the press leans out";
    EXPECT_GT(engine.service<platform::Audio>().playCount("gun_jeep"), 5) << "held: the gun fires";
    EXPECT_TRUE(hits.hits.empty()) << "straight ahead the shots pass the wall";

    pointer.drag(t0 + 1.0, {60, 0}, 1.0);  // a pixel a frame to the right: 15 degrees a second
    engine.runFor(1.2);
    EXPECT_NEAR(w.cam().angleH, 15, 0.5f);
    EXPECT_FALSE(hits.hits.empty()) << "turned to the right, they hit it";
    EXPECT_FLOAT_EQ(hits.hits.back().damage, 25);
    const platform::Quat body = w.level().playerCar->rotation();
    const platform::Quat mount = w.find("JeepMount").transform().rotation();
    const float turned = platform::angleBetween(body, mount);
    EXPECT_GT(turned, 0.1f) << "the mount turns after the camera";
    EXPECT_NEAR(platform::angleBetween(mount, platform::euler(0, w.cam().angleH, 0)), w.cam().angleH - turned, 0.05f);

    pointer.release(engine.time().now);
    engine.step();
    EXPECT_EQ(w.gm().currentGameState, GAME_STATE::COVER);
}

}  // namespace
