// The autoplay's decisions, frame by frame, without an engine: taps on the controls that show,
// leaning out while enemies live, drags toward the target, and back to cover without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "game/bot/BotBrain.h"

using namespace game;
using platform::Vec2;

namespace {

constexpr double kFrame = 1.0 / 60.0;

BotSenses fighting(double now, GAME_STATE state, int enemies) {
    BotSenses s;
    s.now = now;
    s.state = state;
    s.liveEnemies = enemies;
    s.pressAt = {540, 1150};
    s.turnPerPixel = {0.25f, 0.25f};
    return s;
}

BotSenses showing(double now, BotControl control, Vec2 at) {
    BotSenses s;
    s.now = now;
    s.state = GAME_STATE::READY;
    s.control = control;
    s.controlAt = at;
    return s;
}

}  // namespace

TEST(BotBrain, ControlPathsAreTheCanvasPaths) {
    EXPECT_STREQ(controlPath(BotControl::Play), "StartMenu/PlayButton");
    EXPECT_STREQ(controlPath(BotControl::CloseSupply), "GameMenu/SupplyPanel/CloseButton");
    EXPECT_STREQ(controlPath(BotControl::NextLevel), "GameWin/NextButton");
    EXPECT_STREQ(controlPath(BotControl::Replay), "GameLose/ReplayButton");
}

TEST(BotBrain, TapsAControlAtItsCentreAfterTheReactionTimeAndRetriesAfterAnother) {
    BotBrain brain;
    const double reaction = brain.settings().reactionSeconds;
    const Vec2 at{300, 1500};
    double t = 1.0;
    EXPECT_EQ(brain.decide(showing(t, BotControl::Play, at)).kind, BotMove::None) << "just appeared";
    EXPECT_EQ(brain.decide(showing(t + reaction - kFrame, BotControl::Play, at)).kind, BotMove::None);
    const BotMove tap = brain.decide(showing(t + reaction, BotControl::Play, at));
    EXPECT_EQ(tap.kind, BotMove::Tap);
    EXPECT_EQ(tap.at, at);
    EXPECT_FALSE(brain.fingerDown()) << "a tap lifts the finger again";
    // Still showing: the tap did not take, so another comes after another pause, not at once.
    EXPECT_EQ(brain.decide(showing(t + reaction + 2 * kFrame, BotControl::Play, at)).kind, BotMove::None);
    EXPECT_EQ(brain.decide(showing(t + 2 * reaction, BotControl::Play, at)).kind, BotMove::Tap);
    // A different control starts its own wait.
    EXPECT_EQ(brain.decide(showing(t + 2 * reaction + kFrame, BotControl::NextLevel, at)).kind, BotMove::None);
}

TEST(BotBrain, LiftsAHeldFingerBeforeTappingAResultScreen) {
    BotBrain brain;
    ASSERT_EQ(brain.decide(fighting(0, GAME_STATE::COVER, 2)).kind, BotMove::Press);
    EXPECT_EQ(brain.decide(showing(0.1, BotControl::NextLevel, {540, 1400})).kind, BotMove::Release);
    EXPECT_FALSE(brain.fingerDown());
    EXPECT_EQ(brain.decide(showing(0.1 + brain.settings().reactionSeconds, BotControl::NextLevel, {540, 1400})).kind,
              BotMove::Tap);
}

TEST(BotBrain, LeansOutOnlyWhileEnemiesLiveAndAfterRestingInCover) {
    BotBrain brain;
    EXPECT_EQ(brain.decide(fighting(0, GAME_STATE::COVER, 0)).kind, BotMove::None) << "nobody to shoot at";
    const BotMove press = brain.decide(fighting(kFrame, GAME_STATE::COVER, 3));
    EXPECT_EQ(press.kind, BotMove::Press);
    EXPECT_EQ(press.at, (Vec2{540, 1150}));
    EXPECT_TRUE(brain.fingerDown());

    // Nothing in sight for the grace time: back into cover, then a rest before the next look.
    const double grace = brain.settings().lookGraceSeconds;
    EXPECT_EQ(brain.decide(fighting(kFrame + grace - 2 * kFrame, GAME_STATE::SHOOTING, 3)).kind, BotMove::None);
    const double released = kFrame + grace;
    EXPECT_EQ(brain.decide(fighting(released, GAME_STATE::SHOOTING, 3)).kind, BotMove::Release);
    const double pause = brain.settings().coverPauseSeconds;
    EXPECT_EQ(brain.decide(fighting(released + pause - kFrame, GAME_STATE::COVER, 3)).kind, BotMove::None);
    EXPECT_EQ(brain.decide(fighting(released + pause, GAME_STATE::COVER, 3)).kind, BotMove::Press);
}

TEST(BotBrain, TheLastKillBringsTheFingerUpAtOnce) {
    BotBrain brain;
    ASSERT_EQ(brain.decide(fighting(0, GAME_STATE::COVER, 1)).kind, BotMove::Press);
    EXPECT_EQ(brain.decide(fighting(kFrame, GAME_STATE::SHOOTING, 0)).kind, BotMove::Release);
}

TEST(BotBrain, DragsTowardTheTargetJustEnoughUpToAPixelAFrame) {
    struct Case {
        Vec2 error;  // degrees: right, up
        Vec2 drag;   // pixels: right, down
    };
    const Case cases[] = {
        {{10, 0}, {1, 0}},        // far right: full speed right
        {{-10, 5}, {-1, -1}},     // left and up: finger left and up (screen y runs down)
        {{0.125f, -0.05f}, {0.5f, 0.2f}},  // close: a fraction of a pixel, no overshoot
        {{0, -30}, {0, 1}},       // far below: full speed down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "error " << c.error.x << ", " << c.error.y);
        BotBrain brain;
        ASSERT_EQ(brain.decide(fighting(0, GAME_STATE::COVER, 1)).kind, BotMove::Press);
        BotSenses s = fighting(kFrame, GAME_STATE::SHOOTING, 1);
        s.aimError = c.error;
        const BotMove m = brain.decide(s);
        ASSERT_EQ(m.kind, BotMove::Drag);
        EXPECT_NEAR(m.by.x, c.drag.x, 1e-5f);
        EXPECT_NEAR(m.by.y, c.drag.y, 1e-5f);
        EXPECT_NEAR(brain.fingerAt().x, 540 + c.drag.x, 1e-4f);
    }
}

TEST(BotBrain, OnTargetTheFingerStaysStillAndKeepsHolding) {
    BotBrain brain;
    ASSERT_EQ(brain.decide(fighting(0, GAME_STATE::COVER, 1)).kind, BotMove::Press);
    // Long after the grace time: a target in the crosshair keeps the finger down and still.
    for (int f = 1; f < 200; ++f) {
        BotSenses s = fighting(f * kFrame, GAME_STATE::SHOOTING, 1);
        s.aimError = Vec2{0, 0};
        ASSERT_EQ(brain.decide(s).kind, BotMove::None) << "frame " << f;
    }
    EXPECT_TRUE(brain.fingerDown());
}

TEST(BotBrain, AFingerAtTheScreenEdgeIsLiftedAndPutDownAgain) {
    BotSettings settings;
    settings.edgeMargin = 40;
    BotBrain brain(settings);
    BotSenses s = fighting(0, GAME_STATE::COVER, 1);
    s.pressAt = {1040.5f, 900};  // half a pixel inside the margin
    ASSERT_EQ(brain.decide(s).kind, BotMove::Press);
    s = fighting(kFrame, GAME_STATE::SHOOTING, 1);
    s.aimError = Vec2{20, 0};
    EXPECT_EQ(brain.decide(s).kind, BotMove::Release) << "the next pixel would cross the margin";
    s.now += kFrame;
    s.state = GAME_STATE::COVER;
    EXPECT_EQ(brain.decide(s).kind, BotMove::Press) << "re-gripped without the cover pause";
}

TEST(BotBrain, RestsTheFingerWhileWalkingWaitingOrAfterTheEnd) {
    for (GAME_STATE state : {GAME_STATE::PLAYER_MOVING, GAME_STATE::SUPPLY, GAME_STATE::WIN, GAME_STATE::DEAD,
                             GAME_STATE::READY}) {
        SCOPED_TRACE(static_cast<int>(state));
        BotBrain brain;
        ASSERT_EQ(brain.decide(fighting(0, GAME_STATE::COVER, 1)).kind, BotMove::Press);
        EXPECT_EQ(brain.decide(fighting(kFrame, state, 1)).kind, BotMove::Release);
        EXPECT_EQ(brain.decide(fighting(2 * kFrame, state, 1)).kind, BotMove::None);
    }
    BotBrain brain;
    BotSenses none;  // no level loaded at all
    EXPECT_EQ(brain.decide(none).kind, BotMove::None);
}

namespace {

// The first frame at or after `from` on which the brain drags toward a target `error` away, or -1.
double firstDrag(BotBrain& brain, double from, int target, Vec2 error) {
    for (double t = from; t < from + 3; t += kFrame) {
        BotSenses s = fighting(t, GAME_STATE::SHOOTING, 2);
        s.aimError = error;
        s.targetId = target;
        if (brain.decide(s).kind == BotMove::Drag) return t;
    }
    return -1;
}

}  // namespace

TEST(BotBrain, TheHumanHandReactsPausesBetweenTargetsAndDragsAtAFingersPace) {
    const BotSettings human = BotSettings::human(1);
    EXPECT_NEAR(human.aimReactionSeconds, 0.25, 1e-9);
    BotBrain sharp, person(human);
    for (BotBrain* b : {&sharp, &person}) ASSERT_EQ(b->decide(fighting(0, GAME_STATE::COVER, 2)).kind, BotMove::Press);
    const Vec2 far{10, 0};
    EXPECT_NEAR(firstDrag(sharp, kFrame, 1, far), kFrame, 1e-9) << "the sharp bot moves at once";
    const double seen = kFrame;
    const double moved = firstDrag(person, seen, 1, far);
    EXPECT_NEAR(moved - seen, human.aimReactionSeconds, kFrame + 1e-9);
    // The next target waits for the reaction and the pause between targets, which is drawn.
    const double next = moved + kFrame;
    const double waited = firstDrag(person, next, 2, far) - next;
    EXPECT_GE(waited, human.aimReactionSeconds + human.targetPauseSeconds - kFrame - 1e-9);
    EXPECT_LE(waited, human.aimReactionSeconds + human.targetPauseSeconds + human.pauseSpreadSeconds + kFrame + 1e-9);

    // Close to the target a finger moves less than the sharp bot's exact step (spread off).
    BotSettings calm = human;
    calm.aimSpreadDegrees = 0;
    calm.overshootShare = 0;
    BotBrain steady(calm);
    ASSERT_EQ(steady.decide(fighting(0, GAME_STATE::COVER, 2)).kind, BotMove::Press);
    const Vec2 near{0.125f, 0};
    ASSERT_GT(firstDrag(steady, kFrame, 1, near), 0);
    BotSenses s = fighting(2, GAME_STATE::SHOOTING, 2);
    s.aimError = near;
    s.targetId = 1;
    const BotMove m = steady.decide(s);
    ASSERT_EQ(m.kind, BotMove::Drag);
    EXPECT_NEAR(m.by.x, calm.dragGain * 0.5f, 1e-5f) << "the sharp bot drags 0.5 px here";
}

namespace {

// Turns a view `degrees` off a target with the brain's drags for `seconds`: the least turn left
// on the way (below 0 once it ran past) and the turn left at the end.
std::pair<float, float> sweep(BotBrain& brain, float degrees, double seconds) {
    brain.decide(fighting(0, GAME_STATE::COVER, 1));
    float error = degrees, least = degrees;
    for (double t = kFrame; t < seconds; t += kFrame) {
        BotSenses s = fighting(t, GAME_STATE::SHOOTING, 1);
        s.aimError = Vec2{error, 0};
        s.targetId = 1;
        const BotMove m = brain.decide(s);
        if (m.kind == BotMove::Drag) error -= m.by.x * s.turnPerPixel.x;
        least = std::min(least, error);
    }
    return {least, error};
}

}  // namespace

TEST(BotBrain, TheHumanDragRunsPastANewTargetThenComesBack) {
    BotBrain sharp;
    const auto [sharpLeast, sharpEnd] = sweep(sharp, 20, 4);
    EXPECT_GE(sharpLeast, -1e-3f) << "the sharp bot stops on the target";
    EXPECT_NEAR(sharpEnd, 0, 1e-3f);
    // The run past is drawn for each target: by up to a share of the 20 degrees, then back on it.
    float furthest = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        BotSettings human = BotSettings::human(seed);
        human.aimSpreadDegrees = 0;
        BotBrain person(human);
        const auto [least, end] = sweep(person, 20, 4);
        EXPECT_GE(least, -20 * human.overshootShare - 0.5f);
        EXPECT_NEAR(end, 0, 0.05f);
        furthest = std::min(furthest, least);
    }
    EXPECT_LT(furthest, -2.0f);
}

TEST(BotBrain, TheHumanAimWandersAsTheSeedDraws) {
    // On target, the point aimed at is drawn around it: a drag where the sharp bot holds still,
    // the same for the same seed and different for another.
    const auto drags = [](std::uint64_t seed) {
        BotBrain brain(BotSettings::human(seed));
        brain.decide(fighting(0, GAME_STATE::COVER, 1));
        std::vector<float> out;
        for (double t = kFrame; t < 3; t += kFrame) {
            BotSenses s = fighting(t, GAME_STATE::SHOOTING, 1);
            s.aimError = Vec2{0, 0};
            s.targetId = 1;
            const BotMove m = brain.decide(s);
            if (m.kind == BotMove::Drag) out.push_back(m.by.x);
        }
        return out;
    };
    const auto a = drags(1), again = drags(1), b = drags(2);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, again);
    EXPECT_NE(a, b);
}
