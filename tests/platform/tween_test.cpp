// Tweens: curves land exactly, moves and colour fades end where they should and call back once,
// sequences chain, and a tween whose object is gone or hidden neither moves nor calls back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, so positions reached through float steps
// still count as equal.
void expectVec(Vec3 a, Vec3 b) {
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
}

class Tweens : public ::testing::Test {
protected:
    SceneObject& make(const std::string& name, Vec3 at = {0, 0, 0}) {
        SceneObject& o = engine.scene().createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    TweenSystem& tweens() { return engine.service<TweenSystem>(); }
    Engine engine;
    std::vector<std::string> calls;
};

}  // namespace

TEST(TweenEase, EveryCurveStartsAtZeroAndLandsOnOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InOutSine}) {
        SCOPED_TRACE(static_cast<int>(e));
        // The ends are compared with plain equality, without tolerance: a curve that returned
        // 0.9999999 at 1 would leave its target just short of the end value.
        EXPECT_EQ(applyEase(e, 0), 0);
        EXPECT_EQ(applyEase(e, 1), 1);
        EXPECT_EQ(applyEase(e, 1.5f), 1) << "past the end stays at the end";
        EXPECT_EQ(applyEase(e, -1), 0);
        float last = 0;
        // A hundred samples check that the curve never falls. Starting last at 0 also makes the
        // first sample prove that the curve does not dip below its start.
        for (int i = 1; i <= 100; ++i) {
            const float v = applyEase(e, i / 100.0f);
            EXPECT_GE(v, last) << "never runs backwards";
            last = v;
        }
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.25f), 0.25f);
    // 0.75 at half time is what a quadratic ease-out gives: 1 - (1 - 0.5)^2. A linear default
    // would give 0.5 and a cubic ease-out 0.875, so this line pins down the default.
    EXPECT_FLOAT_EQ(applyEase(kDefaultEase, 0.5f), 0.75f);
}

TEST_F(Tweens, MoveEndsExactlyAtStartPlusDeltaAndCallsBackOnce) {
    SceneObject& piece = make("bG1", {1.5f, 2.25f, -3});
    int done = 0;
    // The vector is a distance from the start, not a destination. Halfway it has added 2.5 and
    // -2.5, giving 4 and -0.25; at the end it has added 5 and -5, giving 6.5 and -2.75.
    const TweenId id = tweens().play(
        Tween::moveBy(piece.transform(), {5, -5, 0}, 1).ease(Ease::Linear).onComplete([&] { ++done; }));
    engine.runFor(0.5);
    expectVec(piece.transform().position(), {4, -0.25f, -3});
    EXPECT_EQ(done, 0);
    engine.runFor(0.5);
    expectVec(piece.transform().position(), {6.5f, -2.75f, -3});
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tweens().isPlaying(id));
    // The extra second shows that a finished tween is really dropped: it neither moves the piece
    // further nor calls back again.
    engine.runFor(1);
    EXPECT_EQ(done, 1);
    expectVec(piece.transform().position(), {6.5f, -2.75f, -3});
}

TEST_F(Tweens, AMoveStartsFromWhereTheTargetStandsWhenPlayed) {
    SceneObject& piece = make("p", {10, 0, 0});
    tweens().play(Tween::moveBy(piece.transform(), {1, 2, 0}, 0.5f));
    engine.runFor(1);
    // The first move ended at 11, 2, 0. Placing the piece by hand afterwards shows that the second
    // move reads its start when it is played: 0 - 4 and 7 + 1 give -4, 0, 8, with nothing left
    // over from the first move.
    piece.transform().setPosition({0, 0, 7});
    tweens().play(Tween::moveBy(piece.transform(), {-4, 0, 1}, 0.25f));
    engine.runFor(0.5);
    expectVec(piece.transform().position(), {-4, 0, 8});
}

TEST_F(Tweens, ColourFadesWithTheDefaultEase) {
    SceneObject& mask = make("mask");
    auto& img = mask.addComponent<Image>();
    // At half time the default ease has covered 0.75 of the way to zero, so a quarter of each
    // channel is left: alpha 1 becomes 0.25 and red 0.2 becomes 0.05.
    img.color = {0.2f, 0.4f, 0.6f, 1};
    int done = 0;
    tweens().play(Tween::colorTo(img, {0, 0, 0, 0}, 1).onComplete([&] { ++done; }));
    engine.runFor(0.5);
    EXPECT_NEAR(img.color.a, 0.25f, 1e-4f) << "three quarters of the way at half time";
    EXPECT_NEAR(img.color.r, 0.05f, 1e-4f);
    engine.runFor(0.5);
    // Exact equality: the end colour must be the requested one, not a value that is merely close
    // after blending.
    EXPECT_EQ(img.color, (Color{0, 0, 0, 0}));
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, OpeningStyleSequenceRunsInOrderAndTakesTwoSeconds) {
    SceneObject& root = make("root");
    SceneObject& bg1 = make("bG1");
    SceneObject& bg2 = make("bG2", {1, 1, 1});
    bg1.transform().setParent(&root.transform());
    bg2.transform().setParent(&root.transform());
    SceneObject& maskObj = make("mask");
    maskObj.transform().setParent(&root.transform());
    auto& mask = maskObj.addComponent<Image>();
    auto& rect = maskObj.addComponent<UiRect>();

    // This move is played on its own and runs beside the sequence, so both backgrounds travel
    // during the first second.
    tweens().play(Tween::moveBy(bg1.transform(), {5, -5, 0}, 1).ease(Ease::Linear));
    // The joined offset runs beside the step before it and, being shorter, does not lengthen it.
    // The sequence thus takes one second for the move of bG2 and one for the fade; the callback
    // step adds no time.
    tweens().play(Sequence()
                      .append(Tween::moveBy(bg2.transform(), {-5, 5, 0}, 1).ease(Ease::Linear).onComplete([&] {
                          calls.push_back("B");
                      }))
                      .join(Tween::offsetBy(rect, {0, -100}, 0.5f))
                      .append(Tween::colorTo(mask, {0, 0, 0, 0}, 1).onComplete([&] { calls.push_back("fade"); }))
                      .appendCallback([&] { calls.push_back("step"); })
                      .onComplete([&] {
                          calls.push_back("end");
                          // The last callback hides the very object the sequence is linked to. The
                          // system must cope with a tween that switches off its own link while it
                          // is being finished.
                          root.setActive(false);
                      })
                      .linkTo(root));
    engine.runFor(1);
    expectVec(bg1.transform().position(), {5, -5, 0});
    expectVec(bg2.transform().position(), {-4, 6, 1});
    EXPECT_EQ(rect.offset, (Vec2{0, -100}));
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    EXPECT_GT(mask.color.a, 0.99f) << "the fade starts only when B has ended";
    // The fade lasts one second, which is 60 frames here. After 59 of them root must still be
    // active, and the single step that follows ends the fade, so finishing a frame early or late
    // fails the test.
    engine.runFrames(59);
    EXPECT_TRUE(root.activeSelf());
    engine.step();
    EXPECT_EQ(mask.color, (Color{0, 0, 0, 0}));
    // All three entries after B come from that one frame: the callback step and the sequence's own
    // completion do not wait for another frame once the fade has ended.
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "fade", "step", "end"}));
    EXPECT_FALSE(root.activeSelf());
    EXPECT_EQ(tweens().playingCount(), 0u);
}

TEST_F(Tweens, ADestroyedTargetNeitherMovesNorCallsBack) {
    SceneObject& doomed = make("doomed");
    SceneObject& other = make("other");
    auto& img = other.addComponent<Image>();
    int done = 0;
    tweens().play(Tween::moveBy(doomed.transform(), {10, 0, 0}, 1).onComplete([&] { ++done; }));
    // A later step's target destroyed early stops the whole sequence too.
    tweens().play(Sequence()
                      .append(Tween::colorTo(img, {0, 0, 0, 0}, 0.5f))
                      .append(Tween::moveBy(doomed.transform(), {0, 1, 0}, 0.5f))
                      .onComplete([&] { ++done; }));
    // At 0.25 s the sequence is still in its fade, whose own target stays alive. Destroying the
    // target of the step that has not begun must still stop it, so the alpha stays above 0
    // although more than two further seconds run.
    engine.runFor(0.25);
    engine.destroy(doomed);
    engine.step();
    engine.runFor(2);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens().playingCount(), 0u);
    EXPECT_GT(img.color.a, 0) << "the fade stopped with its sequence";
}

TEST_F(Tweens, AHiddenTargetStopsWhereItStands) {
    SceneObject& piece = make("piece");
    int done = 0;
    tweens().play(Tween::moveBy(piece.transform(), {10, 0, 0}, 1).onComplete([&] { ++done; }));
    engine.runFor(0.5);
    piece.setActive(false);
    // The position is taken at the moment of hiding, before more frames run, so the later
    // comparison catches movement both while hidden and after the piece is shown again.
    const Vec3 at = piece.transform().position();
    engine.runFor(0.25);
    piece.setActive(true);
    // Long enough for the remaining half second of the move to play out if showing the piece had
    // resumed the tween. Hiding ends a tween for good; it does not pause it.
    engine.runFor(1);
    expectVec(piece.transform().position(), at);
    EXPECT_EQ(done, 0);
}

TEST_F(Tweens, ALinkedObjectGoneStopsPausesAndCallbacks) {
    SceneObject& owner = make("owner");
    int done = 0;
    // An interval and a callback have no target object of their own, so linkTo is the one thing
    // that ties this sequence to owner. Owner goes at 0.5 s, before the callback due at 1 s.
    tweens().play(Sequence().appendInterval(1).appendCallback([&] { ++done; }).linkTo(owner));
    engine.runFor(0.5);
    engine.destroy(owner);
    engine.runFor(1);
    EXPECT_EQ(done, 0);
}

TEST_F(Tweens, CallbacksMayPlayAndKillTweens) {
    SceneObject& a = make("a");
    SceneObject& b = make("b");
    TweenId second{};
    int secondDone = 0;
    const TweenId other = tweens().play(Tween::moveBy(b.transform(), {1, 0, 0}, 5).onComplete([&] { ++secondDone; }));
    tweens().play(Tween::moveBy(a.transform(), {1, 0, 0}, 1).onComplete([&] {
        // Runs while the system is in the middle of finishing another tween, so the system must
        // allow both removing and adding tweens from inside a callback.
        EXPECT_TRUE(tweens().kill(other));
        second = tweens().play(Tween::moveBy(a.transform(), {0, 1, 0}, 1).ease(Ease::Linear).onComplete([&] {
            ++secondDone;
        }));
    }));
    engine.runFor(1);
    EXPECT_TRUE(tweens().isPlaying(second));
    EXPECT_FALSE(tweens().isPlaying(other));
    // The second tween lasts one second from the frame after the callback. Half a second later,
    // with linear ease, y must be 0.5; being advanced already in the frame that created it would
    // put it one frame ahead.
    engine.runFor(0.5);
    EXPECT_NEAR(a.transform().position().y, 0.5f, 1e-5f) << "played from a callback: starts with the next frame";
    engine.runFor(0.5);
    expectVec(a.transform().position(), {1, 1, 0});
    EXPECT_EQ(secondDone, 1) << "the killed tween never called back";
    // Killing a tween that is already gone is harmless and returns false, so a caller may keep an
    // id longer than its tween lives.
    EXPECT_FALSE(tweens().kill(other));
}
