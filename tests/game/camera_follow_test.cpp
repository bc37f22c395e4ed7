// The follow camera: the walking follow's smoothing, the finger-aimed orbits and their limits,
// the recoil lift, the turns and the fixed placements for every heading.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/flow/GameState.h"
#include "game/flow/SaveKeys.h"
#include "platform/core/Registry.h"
#include "player_fixture.h"

namespace {

using avatartest::AvatarWorld;
using avatartest::LevelPlan;
using game::CAM_DIRECTION;
using game::CAMERA_STATE;
using game::GAME_STATE;
using platform::Quat;
using platform::Vec3;

float angleBetween(Quat a, Quat b) {
    const float d = std::abs(glm::dot(a, b));
    return d > 0.999999f ? 0 : glm::degrees(2 * std::acos(std::min(d, 1.0f)));
}

// A finger held down that moves by `delta` pixels (x right, y down) every frame; or the mouse.
class Finger : public platform::InputBackend {
public:
    Finger(Vec3 delta, int touches, bool mouse = false) : delta_{delta.x, delta.y}, touches_(touches), mouse_(mouse) {}
    platform::PointerSample sample(double) override {
        platform::PointerSample s;
        s.down = true;
        position_ += delta_;
        s.position = position_;
        s.touchCount = touches_;
        s.isTouch = touches_ > 0;
        s.mouse = mouse_;
        return s;
    }

private:
    platform::Vec2 delta_;
    int touches_;
    bool mouse_;
    platform::Vec2 position_{540, 960};
};

// The avatar held still where the test puts it, walking state, follow view.
void holdAvatar(AvatarWorld& w, Vec3 at) {
    w.player().nav->setEnabled(false);
    w.player().transform().setPosition(at);
}

TEST(CameraFollow, WalkingCoversAFixedFractionOfTheRestPerFrame) {
    struct Case {
        float dt, fraction;
    };
    const Case cases[] = {{1.0f / 60, 5.0f / 60}, {1.0f / 30, 5.0f / 30}, {0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        AvatarWorld w;
        ASSERT_TRUE(w.ok());
        w.gm().TapToPlay();
        holdAvatar(w, {2, 0, 3});
        w.cam().TurnRightCam();  // the level view follows the heading
        const Vec3 start{-10, 7, 20};
        w.cam().transform().setPosition(start);
        const Vec3 target = w.avatar() + w.cam().offset;
        w.engine().step(c.dt);
        const Vec3 expected = start + (target - start) * c.fraction;
        EXPECT_NEAR(glm::distance(w.camera(), expected), 0, 1e-4f);
        EXPECT_NEAR(angleBetween(w.cam().transform().rotation(), platform::euler(0, 90, 0)), 0, 1e-3f);
    }
}

TEST(CameraFollow, CoverLeavesTheCameraWhereItWas) {
    AvatarWorld w;
    ASSERT_TRUE(w.ok());
    w.gm().TapToPlay();
    w.engine().runFor(0.5);
    w.gm().SetState(GAME_STATE::COVER);
    const Vec3 at = w.camera();
    const Quat turn = w.cam().transform().rotation();
    w.engine().runFor(1);
    EXPECT_EQ(w.camera(), at);
    EXPECT_EQ(w.cam().transform().rotation(), turn);
}

// Dragging a touch while shooting; the orbit clamps yaw and pitch to the limits of its mode.
TEST(CameraOrbit, DraggingTurnsAtAFixedRateWithinTheLimits) {
    struct Case {
        const char* what;
        bool jeep;
        Vec3 drag;  // pixels per frame, screen y down
        int touches;
        double seconds;
        float angleH, angleV;
    };
    // Defaults: 6 x 2.5 = 15 degrees a second for any drag of a pixel or more per frame.
    const Case cases[] = {
        {"1 px right for 1 s", false, {1, 0, 0}, 1, 1, 15, 0},
        {"40 px right for 1 s", false, {40, 0, 0}, 1, 1, 15, 0},
        {"half a pixel up for 1 s", false, {0, -0.5f, 0}, 1, 1, 0, 7.5f},
        {"right for 4 s stops at 30", false, {5, 0, 0}, 1, 4, 30, 0},
        {"left for 6 s stops at -60", false, {-5, 0, 0}, 1, 6, -60, 0},
        {"up for 4 s stops at 30", false, {0, -5, 0}, 1, 4, 0, 30},
        {"down for 6 s stops at -60", false, {0, 5, 0}, 1, 6, 0, -60},
        {"the mouse does not aim", false, {5, 5, 0}, 0, 1, 0, 0},
        {"jeep: right stops at its own 10", true, {5, -5, 0}, 1, 4, 10, 20},
        {"jeep: left stops at its own -25", true, {-5, 5, 0}, 1, 6, -25, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlan plan;
        plan.car = c.jeep;
        AvatarWorld w(plan);
        ASSERT_TRUE(w.ok());
        game::GameCamera& cam = w.cam();
        cam.maxHorizontalAngleJeep = 10;
        cam.minHorizontalAngleJeep = -25;
        cam.maxVerticalAngleJeep = 20;
        cam.minVerticalAngleJeep = -40;
        w.gm().TapToPlay();
        holdAvatar(w, w.avatar());
        w.gm().SetState(GAME_STATE::COVER);
        w.engine().service<platform::Input>().setBackend(std::make_unique<Finger>(c.drag, c.touches));
        // A run level goes to SHOOTING while the finger is held, a car level on the press; the
        // touch that began this frame does not aim yet.
        w.engine().step();
        const float h0 = cam.angleH, v0 = cam.angleV;
        EXPECT_EQ(h0, 0);
        EXPECT_EQ(v0, 0);
        w.engine().runFor(c.seconds);
        ASSERT_EQ(w.gm().currentGameState, GAME_STATE::SHOOTING);
        EXPECT_NEAR(cam.angleH, c.angleH, 0.3f);
        EXPECT_NEAR(cam.angleV, c.angleV, 0.3f);

        // The camera stands where the orbit puts it, around the avatar or the jeep.
        const Quat aim = platform::euler(-cam.angleV, cam.angleH + cam.currentCamRotate, 0);
        const Quat pivot = platform::euler(0, cam.angleH, 0);
        const Vec3 centre = c.jeep ? w.level().playerCar->position() : w.avatar();
        const Vec3 arm = c.jeep ? Vec3{0.4f, 2, -0.5f} : Vec3{0.4f, 0, -2};
        const Vec3 expected = centre + pivot * Vec3{0, 1.7f, 0} + aim * arm;
        EXPECT_NEAR(glm::distance(w.camera(), expected), 0, 1e-3f);
        EXPECT_NEAR(angleBetween(w.cam().transform().rotation(), aim), 0, 1e-3f);
    }
}

// Direct aim turns by the drag's length, whatever its speed: 90 degrees a screen width (1080 px
// here) at 100 %, within the same limits. The stored choice wins; unstored, the mouse aims directly.
TEST(CameraOrbit, DirectAimTurnsWithTheFingersMovementWithinTheLimits) {
    struct Case {
        const char* what;
        int aimMode, sensitivity;  // as stored; 0 not stored
        bool mouse, jeep;
        Vec3 drag;  // pixels per frame, screen y down
        int frames;
        float angleH, angleV;
    };
    const Case cases[] = {
        {"1 px right a frame for 60 frames", 2, 0, false, false, {1, 0, 0}, 60, 5, 0},
        {"the same 60 px in 3 frames", 2, 0, false, false, {20, 0, 0}, 3, 5, 0},
        {"a 3 px flick", 2, 0, false, false, {3, 0, 0}, 1, 0.25f, 0},
        {"half a pixel a frame up", 2, 0, false, false, {0, -0.5f, 0}, 60, 0, 2.5f},
        {"a big swipe right stops at 30", 2, 0, false, false, {100, 0, 0}, 6, 30, 0},
        {"a big swipe down stops at -60", 2, 0, false, false, {0, 200, 0}, 6, 0, -60},
        {"sensitivity 200 %", 2, 200, false, false, {1, 0, 0}, 60, 10, 0},
        {"a damaged sensitivity is held to 400 %", 2, 100000, false, false, {1, 0, 0}, 30, 10, 0},
        {"the mouse, nothing stored: direct", 0, 0, true, false, {1, 0, 0}, 60, 5, 0},
        {"a touch, nothing stored: the fixed rate", 0, 0, false, false, {1, 0, 0}, 60, 15, 0},
        {"the mouse, fixed rate stored", 1, 0, true, false, {1, 0, 0}, 60, 15, 0},
        {"jeep: left stops at its own -25", 2, 0, false, true, {-50, 0, 0}, 10, -25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlan plan;
        plan.car = c.jeep;
        AvatarWorld w(plan);
        ASSERT_TRUE(w.ok());
        game::GameCamera& cam = w.cam();
        cam.minHorizontalAngleJeep = -25;
        if (c.aimMode) w.engine().store().set(game::SaveKeys::AimMode, c.aimMode);
        if (c.sensitivity) w.engine().store().set(game::SaveKeys::AimSensitivity, c.sensitivity);
        w.gm().TapToPlay();
        holdAvatar(w, w.avatar());
        w.gm().SetState(GAME_STATE::COVER);
        w.engine().service<platform::Input>().setBackend(std::make_unique<Finger>(c.drag, 1, c.mouse));
        w.engine().step();  // the press: it leans out, and a touch that began does not aim yet
        ASSERT_EQ(cam.angleH, 0);
        w.engine().runFrames(c.frames);
        ASSERT_EQ(w.gm().currentGameState, GAME_STATE::SHOOTING);
        EXPECT_NEAR(cam.angleH, c.angleH, 0.01f);
        EXPECT_NEAR(cam.angleV, c.angleV, 0.01f);
    }
}

// The upper pitch limit on foot is the one in force, which can be lowered and put back.
TEST(CameraOrbit, ThePitchLimitInForceCanBeLoweredAndPutBack) {
    AvatarWorld w;
    ASSERT_TRUE(w.ok());
    w.gm().TapToPlay();
    holdAvatar(w, w.avatar());
    w.gm().SetState(GAME_STATE::SHOOTING);
    w.engine().service<platform::Input>().setBackend(std::make_unique<Finger>(Vec3{0, -5, 0}, 1));
    w.cam().SetMaxVerticalAngle(10);
    w.engine().runFor(2);
    EXPECT_NEAR(w.cam().angleV, 10, 1e-4f);
    w.cam().ResetMaxVerticalAngle();
    EXPECT_EQ(w.cam().targetMaxVerticalAngle, 30);
    w.engine().runFor(2);
    EXPECT_NEAR(w.cam().angleV, 30, 1e-4f);
}

// The three angle operations are registered, so that a scene's buttons can be bound to them.
TEST(CameraOrbit, TheAngleOperationsCanBeBoundByName) {
    AvatarWorld w;
    ASSERT_TRUE(w.ok());
    game::GameCamera& cam = w.cam();
    const platform::Registry& registry = platform::Registry::instance();
    const platform::Operation* lower = registry.findOperation(cam, "SetMaxVerticalAngle");
    const platform::Operation* reset = registry.findOperation(cam, "ResetMaxVerticalAngle");
    const platform::Operation* bounce = registry.findOperation(cam, "BounceVertical");
    ASSERT_TRUE(lower && lower->callWithNumber);
    ASSERT_TRUE(reset && reset->call);
    ASSERT_TRUE(bounce && bounce->callWithNumber);
    lower->callWithNumber(cam, 12);
    EXPECT_EQ(cam.targetMaxVerticalAngle, 12);
    reset->call(cam);
    EXPECT_EQ(cam.targetMaxVerticalAngle, 30);
    bounce->callWithNumber(cam, 7);
    EXPECT_EQ(cam.recoilAngle, 7);
}

// The lift comes after the clamps, so a pitch at its limit rests one frame's lift beyond it.
TEST(CameraOrbit, RecoilLiftsThePitchEveryFrame) {
    struct Case {
        float recoil, startV, afterOneFrame;
    };
    const float f = 10.0f / 60;  // clamp(10 x frame time, 0, 1)
    const Case cases[] = {
        {0, 12, 12},
        {10, 12, 12 + 10 * f},
        {370, 30, 30 + 10 * f},
        {-30, 0, -30 * f},
        {190, 0, -170 * f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recoil);
        AvatarWorld w;
        ASSERT_TRUE(w.ok());
        w.gm().TapToPlay();
        holdAvatar(w, w.avatar());
        w.gm().SetState(GAME_STATE::SHOOTING);
        w.engine().service<platform::Input>().setBackend(std::make_unique<Finger>(Vec3{0, 0, 0}, 1));
        w.cam().BounceVertical(c.recoil);
        w.cam().angleV = c.startV;
        w.engine().step();
        EXPECT_NEAR(w.cam().angleV, c.afterOneFrame, 1e-3f);
    }
}

TEST(CameraTurns, TheHeadingAndTheTurnStayInStep) {
    struct Case {
        const char* turns;
        CAM_DIRECTION heading;
        float rotate;
    };
    const Case cases[] = {
        {"R", CAM_DIRECTION::RIGHT, 90},   {"L", CAM_DIRECTION::LEFT, -90},
        {"RL", CAM_DIRECTION::UP, 0},      {"LR", CAM_DIRECTION::UP, 0},
        {"LL", CAM_DIRECTION::DOWN, -180}, {"RR", CAM_DIRECTION::DOWN, 180},
        {"LLL", CAM_DIRECTION::RIGHT, -270}, {"RRR", CAM_DIRECTION::LEFT, 270},
        {"LLR", CAM_DIRECTION::LEFT, -90}, {"RRRR", CAM_DIRECTION::UP, 360},
    };
    const Vec3 r = avatartest::kTps;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        AvatarWorld w;
        ASSERT_TRUE(w.ok());
        for (const char* t = c.turns; *t; ++t) (*t == 'L') ? w.cam().TurnLeftCam() : w.cam().TurnRightCam();
        EXPECT_EQ(w.cam().currentDirection, c.heading);
        EXPECT_EQ(w.cam().currentCamRotate, c.rotate);
        EXPECT_NEAR(angleBetween(w.cam().transform().rotation(), platform::euler(0, c.rotate, 0)), 0, 1e-3f);
        // The walking offset trails the avatar along the heading; the x of the reference is unused.
        Vec3 offset{};
        switch (c.heading) {
            case CAM_DIRECTION::UP: offset = {0, r.y, r.z}; break;
            case CAM_DIRECTION::DOWN: offset = {0, r.y, -r.z}; break;
            case CAM_DIRECTION::LEFT: offset = {-r.z, r.y, 0}; break;
            case CAM_DIRECTION::RIGHT: offset = {r.z, r.y, 0}; break;
        }
        EXPECT_NEAR(glm::distance(w.cam().offset, offset), 0, 1e-5f);
        // Behind means against the view's forward.
        const Vec3 forward = w.cam().transform().forward();
        EXPECT_LT(glm::dot(Vec3{offset.x, 0, offset.z}, forward), 0);
    }
}

// The follow, win and death places for each heading; DOWN mirrors UP.
TEST(CameraPlacements, EachHeadingPutsTheCameraBehindTheAvatar) {
    AvatarWorld w;
    ASSERT_TRUE(w.ok());
    const Vec3 p{3, 0.5f, 7};
    holdAvatar(w, p);
    struct Case {
        CAM_DIRECTION heading;
        const char* op;
        Vec3 expected;
    };
    const Vec3 t = avatartest::kTps, v = avatartest::kWin, d = avatartest::kDie;
    const Case cases[] = {
        {CAM_DIRECTION::UP, "follow", {p.x, p.y + t.y, p.z + t.z}},
        {CAM_DIRECTION::LEFT, "follow", {p.x - t.z, p.y + t.y, p.z}},
        {CAM_DIRECTION::RIGHT, "follow", {p.x + t.z, p.y + t.y, p.z}},
        {CAM_DIRECTION::DOWN, "follow", {p.x, p.y + t.y, p.z - t.z}},
        {CAM_DIRECTION::UP, "win", {p.x, p.y + v.y, p.z + v.z}},
        {CAM_DIRECTION::LEFT, "win", {p.x - v.z, p.y + v.y, p.z}},
        {CAM_DIRECTION::RIGHT, "win", {p.x + v.z, p.y + v.y, p.z}},
        {CAM_DIRECTION::DOWN, "win", {p.x, p.y + v.y, p.z - v.z}},
        {CAM_DIRECTION::UP, "die", {p.x, p.y + d.y, p.z + 2 * d.z}},
        {CAM_DIRECTION::LEFT, "die", {p.x - 2 * d.z, p.y + d.y, p.z}},
        {CAM_DIRECTION::RIGHT, "die", {p.x + 2 * d.z, p.y + d.y, p.z}},
        {CAM_DIRECTION::DOWN, "die", {p.x, p.y + d.y, p.z - 2 * d.z}},
    };
    const Quat untouched = platform::euler(10, 20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << static_cast<int>(c.heading));
        w.cam().currentDirection = c.heading;
        w.cam().transform().setRotation(untouched);
        const std::string op = c.op;
        if (op == "follow") w.cam().SwithCamFollowDirection();
        if (op == "win") w.cam().SwithWinCam();
        if (op == "die") w.cam().SwithDieCam();
        EXPECT_NEAR(glm::distance(w.camera(), c.expected), 0, 1e-4f);
        EXPECT_NEAR(angleBetween(w.cam().transform().rotation(), untouched), 0, 1e-3f);
    }
}

// A shake of the camera root shows in every mode, on top of the place the mode computes: the same
// run without the shake gives that place frame by frame.
TEST(CameraShake, ShowsInEveryModeWithoutChangingWhatTheModeComputes) {
    struct Case {
        const char* what;
        bool jeep;
        std::function<void(AvatarWorld&)> setUp;  // brings a world into the mode
        bool finger;                              // a finger dragging from then on
    };
    const auto cover = [](AvatarWorld& w) {
        w.gm().TapToPlay();
        holdAvatar(w, w.avatar());
        w.gm().SetState(GAME_STATE::COVER);
    };
    const Case cases[] = {
        {"ready", false, [](AvatarWorld&) {}, false},
        {"walking", false, [](AvatarWorld& w) { w.gm().TapToPlay(); }, false},
        {"cover", false, cover, false},
        {"shooting on foot", false, cover, true},
        {"shooting on the jeep", true, cover, true},
        {"win", false, [](AvatarWorld& w) { w.gm().TapToPlay(); w.gm().GameWin(); }, false},
        {"death", false, [](AvatarWorld& w) { w.gm().TapToPlay(); w.gm().GameOver(); }, false},
    };
    struct Frame {
        Vec3 camera, view, shake;
        Quat rotation;
    };
    const int kFrames = 40;  // the shake lasts 30
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = [&c](bool shake) {
            LevelPlan plan;
            plan.car = c.jeep;
            AvatarWorld w(plan);
            EXPECT_TRUE(w.ok());
            std::vector<Frame> frames;
            if (!w.ok()) return frames;
            c.setUp(w);
            if (c.finger)
                w.engine().service<platform::Input>().setBackend(std::make_unique<Finger>(Vec3{2, -1, 0}, 1));
            w.engine().runFor(0.25);
            const platform::Transform& root = w.find("CamRoot").transform();
            const Vec3 rest = root.position();
            if (shake) w.gm().startRoutine(w.gm().CamShakeIE(0.5f, 0.2f));
            for (int i = 0; i < kFrames; ++i) {
                w.engine().step();
                frames.push_back({w.camera(), w.cam().ViewPosition(), root.position() - rest,
                                  w.cam().transform().rotation()});
            }
            return frames;
        };
        const std::vector<Frame> calm = run(false);
        const std::vector<Frame> shaken = run(true);
        ASSERT_EQ(calm.size(), static_cast<std::size_t>(kFrames));
        ASSERT_EQ(shaken.size(), calm.size());
        float largest = 0;
        for (int i = 0; i < kFrames; ++i) {
            SCOPED_TRACE(i);
            const Frame& a = calm[static_cast<std::size_t>(i)];
            const Frame& b = shaken[static_cast<std::size_t>(i)];
            largest = std::max(largest, glm::length(b.shake));
            EXPECT_NEAR(glm::distance(b.view, a.camera), 0, 1e-4f) << "the mode computes the same place";
            EXPECT_NEAR(glm::distance(b.camera, a.camera + b.shake), 0, 1e-4f) << "and the shake shows on it";
            EXPECT_NEAR(angleBetween(b.rotation, a.rotation), 0, 1e-3f);
        }
        EXPECT_GT(largest, 0.05f) << "the root was shaken";
        EXPECT_EQ(shaken.back().shake, Vec3(0, 0, 0)) << "and put back";
    }
}

}  // namespace
