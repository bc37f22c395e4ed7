// The SDL input backend: events pushed to SDL's queue reach the engine's input through the
// event watch, scaled to screen pixels, with made-up duplicates dropped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/input/SdlInputBackend.h"

using namespace platform;

namespace {

// Runs an Engine with the SDL backend on a 540 x 960 screen. The helpers push hand-made events,
// the backend's watch picks them up, and engine.step() turns them into the pointer state that the
// tests read.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        engine.screen() = {540, 960};
        engine.service<Input>().setBackend(std::make_unique<SdlInputBackend>(engine.screen()));
    }
    void TearDown() override {
        // The engine outlives TearDown, so the backend is dropped here, while SDL's event
        // subsystem is still up.
        engine.service<Input>().setBackend(nullptr);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // SDL gives finger positions as fractions of the window, with y counted downwards, so callers
    // pass 0 to 1 here and whole units to the mouse helpers.
    static void finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void button(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void motion(Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    Input& input() { return engine.service<Input>(); }
    Engine engine;
};

}  // namespace

TEST_F(SdlInput, FingersArriveThroughTheQueueInScreenPixels) {
    finger(SDL_FINGERDOWN, 3, 1, 0.5f, 0.25f);
    engine.step();
    EXPECT_TRUE(input().pointerDown());
    // 0.5 * 540 = 270 and 0.25 * 960 = 240: the position counts y down from the top, unlike the
    // movement below.
    EXPECT_EQ(input().pointerPosition(), (Vec2{270, 240}));
    EXPECT_EQ(input().touchPhase(), TouchPhase::Began);

    finger(SDL_FINGERMOTION, 3, 1, 0.5f + 10.0f / 540, 0.25f - 20.0f / 960);
    engine.step();
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().touchPhase(), TouchPhase::Moved);
    EXPECT_NEAR(input().touchDelta().x, 10, 1e-3f);
    EXPECT_NEAR(input().touchDelta().y, 20, 1e-3f) << "movement counts y up";

    finger(SDL_FINGERUP, 3, 1, 0.52f, 0.23f);
    engine.step();
    EXPECT_TRUE(input().pointerUp());
    EXPECT_EQ(input().touchCount(), 1) << "the touch that ended still counts this frame";
    engine.step();
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(SdlInput, LeftMouseButtonDragsLikeATouch) {
    // Without a window the mouse's window units are taken as pixels.
    motion(0, 100, 100);
    button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 100, 100);  // other buttons do nothing
    engine.step();
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), (Vec2{100, 100}));

    button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 100, 100);
    engine.step();
    EXPECT_TRUE(input().pointerDown());
    motion(0, 130, 90);
    engine.step();
    EXPECT_EQ(input().touchPhase(), TouchPhase::Moved);
    // From y = 100 to 90 is upwards on the screen, so the delta's y is +10.
    EXPECT_EQ(input().touchDelta(), (Vec2{30, 10}));
    button(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 130, 90);
    engine.step();
    EXPECT_TRUE(input().pointerUp());
}

TEST_F(SdlInput, MadeUpDuplicatesAreDropped) {
    // A real touch, with the mouse events SDL makes from it...
    finger(SDL_FINGERDOWN, 3, 1, 0.1f, 0.1f);
    // The same point as the finger, 0.1 * 540 = 54 and 0.1 * 960 = 96, but marked with
    // SDL_TOUCH_MOUSEID. The motion after it goes elsewhere, and the pointer must not follow.
    button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 54, 96);
    motion(SDL_TOUCH_MOUSEID, 300, 300);
    engine.step();
    EXPECT_EQ(input().pointerPosition(), (Vec2{54, 96}));
    EXPECT_EQ(input().touchCount(), 1);
    finger(SDL_FINGERUP, 3, 1, 0.1f, 0.1f);
    button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 54, 96);
    engine.step();
    // A second step, because a touch that ended still counts in the frame of its release.
    engine.step();
    EXPECT_EQ(input().touchCount(), 0);

    // ... and a mouse press with the finger events SDL can make from the mouse.
    button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20);
    // SDL_MOUSE_TOUCHID marks a finger made from the mouse. If let through, it would add a touch
    // or pull the pointer to (486, 864).
    finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.9f, 0.9f);
    engine.step();
    EXPECT_EQ(input().pointerPosition(), (Vec2{10, 20}));
    EXPECT_EQ(input().touchCount(), 1);
}

TEST_F(SdlInput, AGoneBackendStopsWatching) {
    // SDL calls event watches from within SDL_PushEvent, so the watch has to go together with the
    // backend. TearDown then clears the backend a second time.
    engine.service<Input>().setBackend(nullptr);
    finger(SDL_FINGERDOWN, 3, 1, 0.5f, 0.5f);  // must not reach freed memory
    engine.step();
    EXPECT_FALSE(input().pointerHeld());
}
