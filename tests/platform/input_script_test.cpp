// The scripted pointer: drags are worked out as they play, and played actions leave the list.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Input.h"

using namespace platform;

TEST(ScriptedPointer, DragsMoveAtAnEvenSpeedAsTheyPlay) {
    struct Case {
        const char* name;
        double over;
        std::vector<std::pair<double, float>> samples;  // time, expected x
    };
    const Case cases[] = {
        {"over a second", 1.0, {{0.9, 0}, {1.0, 0}, {1.25, 25}, {1.5, 50}, {2.0, 100}, {3.0, 100}}},
        {"at once", 0.0, {{0.5, 0}, {1.0, 100}, {2.0, 100}}},
        {"a frame skipped", 0.5, {{1.0, 0}, {1.4, 80}, {1.6, 100}}},
        {"over a day, a few frames in", 86400.0, {{1.0, 0}, {865.0, 1}, {1729.0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInput pointer;
        pointer.press(0.5, {10, 20});
        pointer.drag(1.0, {100, -40}, c.over);
        for (const auto& [t, x] : c.samples) {
            SCOPED_TRACE(t);
            const PointerSample s = pointer.sample(t);
            EXPECT_TRUE(s.down);
            EXPECT_NEAR(s.position.x, 10 + x, 1e-3f);
            // The drag's y is -40 for an x of 100, hence -0.4 per unit of x.
            EXPECT_NEAR(s.position.y, 20 - 0.4f * x, 1e-3f);
        }
        // Nothing was laid out ahead: at most the drag itself waits.
        EXPECT_LE(pointer.pending(), 1u);
    }
}

TEST(ScriptedPointer, PlayedActionsLeaveTheList) {
    ScriptedInput pointer;
    // As the autoplay does: a few actions every frame, for a long time.
    double now = 0;
    // The longest the list gets after a sample. It must not grow with the 20000 frames, whether
    // the pointer is pressed or not.
    std::size_t most = 0;
    for (int frame = 0; frame < 20000; ++frame, now += 1.0 / 60) {
        if (frame % 100 == 0) pointer.press(now, {100, 100});
        pointer.move(now, {1, 0});
        if (frame % 100 == 50) pointer.release(now);
        pointer.sample(now);
        most = std::max(most, pointer.pending());
    }
    EXPECT_EQ(pointer.pending(), 0u);
    EXPECT_LE(most, 1u);
    EXPECT_TRUE(pointer.finished());
}

TEST(ScriptedPointer, OneEdgeAFrameKeepsLaterActionsInOrder) {
    ScriptedInput pointer;
    // All four actions are due at 1.0, but a sample stops before a second edge. The first plays
    // the press; the next plays the release and the instant drag, 5 + 30 = 35; the last press
    // waits for the third.
    pointer.press(1.0, {5, 5});
    pointer.release(1.0);
    pointer.drag(1.0, {30, 0}, 0);
    pointer.press(1.0, {50, 50});
    const PointerSample a = pointer.sample(1.0);
    EXPECT_TRUE(a.down);
    EXPECT_EQ(a.position, (Vec2{5, 5}));
    const PointerSample b = pointer.sample(1.02);
    EXPECT_FALSE(b.down);
    EXPECT_EQ(b.position, (Vec2{35, 5}));
    const PointerSample c = pointer.sample(1.04);
    EXPECT_TRUE(c.down);
    EXPECT_EQ(c.position, (Vec2{50, 50}));
    EXPECT_TRUE(pointer.finished());
}
