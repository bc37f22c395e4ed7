// The window's picture and clock: a window wider than the portrait picture shows it between
// bars, and the frame time after a pause counts from the resume.
#include <gtest/gtest.h>

#include "platform/render/RenderConfig.h"
#include "platform/render/WindowLoop.h"

using namespace platform;

TEST(WindowPicture, WideWindowsLetterboxThePortraitPicture) {
    struct Case {
        int w, h;
        Screen expected;
    };
    const Case cases[] = {
        {540, 960, {540, 960, 0, 0}},     // the portrait default: all of it
        {540, 1200, {540, 1200, 0, 0}},   // taller than the picture: all of it
        {960, 540, {304, 540, 328, 0}},   // landscape: a centred column
        {1920, 1080, {608, 1080, 656, 0}},
        {1000, 1000, {563, 1000, 218, 0}},
        {541, 960, {540, 960, 0, 0}},     // within half a pixel: no bar
        {16, 16, {9, 16, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const Screen s = letterbox(c.w, c.h, 9.0f / 16.0f);
        EXPECT_EQ(s.width, c.expected.width);
        EXPECT_EQ(s.height, c.expected.height);
        EXPECT_EQ(s.left, c.expected.left);
        EXPECT_EQ(s.top, c.expected.top);
    }
}

TEST(WindowClock, APauseIsNotSimulatedAndStallsAreCapped) {
    FrameTimer timer(100.0);
    EXPECT_NEAR(timer.next(100.016), 0.016f, 1e-5f);
    EXPECT_NEAR(timer.next(100.032), 0.016f, 1e-5f);
    // A stall of two seconds moves the game on by the cap only.
    EXPECT_NEAR(timer.next(102.032), FrameTimer::kLongest, 1e-6f);
    // Paused for a minute: the frame after the resume is an ordinary one.
    timer.resume(162.0);
    EXPECT_NEAR(timer.next(162.016), 0.016f, 1e-5f);
    EXPECT_NEAR(timer.next(162.016), FrameTimer::kShortest, 1e-7f);
}
