// The window's picture and clock: a window wider than the portrait picture shows it between
// bars, and the frame time after a pause counts from the resume.
#include <gtest/gtest.h>

#include <algorithm>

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

// The loop as the pacer drives it: each frame's work takes 5 ms and every sleep wakes 0.15 ms
// late, as a loaded machine's sleeps do. The lateness is made up, so the rate holds at 60; a
// stall of a second is not made up by a burst of frames after it.
TEST(WindowLoop, ThePacerHoldsTheRateThroughLateWakingsAndDoesNotBurstAfterAStall) {
    constexpr double kPeriod = 1.0 / 60, kWork = 0.005, kLate = 0.00015;
    double now = 10.0;
    platform::FramePacer pacer(now);
    const auto frame = [&](double work) {
        now += work;
        now = std::max(now, pacer.next(now, kPeriod)) + kLate;
    };
    const double start = now;
    for (int i = 0; i < 600; ++i) frame(kWork);
    EXPECT_NEAR(600 / (now - start), 60.0, 0.05);

    frame(1.0);  // a frame that stalled for a second
    const double afterStall = now;
    for (int i = 0; i < 10; ++i) frame(kWork);
    EXPECT_GT((now - afterStall) / 10, kPeriod - 1e-6) << "the frames after the stall come at the rate, not at once";
}
