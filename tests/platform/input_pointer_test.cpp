// Pointer tracking: the first finger leads, the mouse stands in for it without touches, and
// quick taps between two frames are still seen, one edge per frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/PointerTracker.h"

using namespace platform;

namespace {

using K = PointerEvent::Kind;

struct Frame {
    std::vector<PointerEvent> events;  // arriving before this frame's sample
    bool down;
    Vec2 position;
    int touches;
};

void play(const std::vector<Frame>& frames) {
    PointerTracker tracker;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        for (const PointerEvent& e : frames[i].events) tracker.feed(e);
        const PointerSample s = tracker.sample();
        EXPECT_EQ(s.down, frames[i].down);
        EXPECT_EQ(s.position, frames[i].position);
        EXPECT_EQ(s.touchCount, frames[i].touches);
        EXPECT_TRUE(s.isTouch);
    }
}

}  // namespace

TEST(InputPointer, FirstFingerLeadsUntilItLifts) {
    play({
        {{{K::TouchDown, 7, {100, 200}}}, true, {100, 200}, 1},
        {{{K::TouchMove, 7, {110, 190}}}, true, {110, 190}, 1},
        {{{K::TouchDown, 9, {500, 500}}, {K::TouchMove, 9, {520, 520}}}, true, {110, 190}, 2},
        {{{K::TouchUp, 7, {112, 188}}}, false, {112, 188}, 1},
        // The second finger does not take over: no jump, no new press.
        {{{K::TouchMove, 9, {530, 530}}}, false, {112, 188}, 1},
        {{{K::TouchUp, 9, {530, 530}}}, false, {112, 188}, 0},
        {{{K::TouchDown, 9, {300, 300}}}, true, {300, 300}, 1},
    });
}

TEST(InputPointer, MouseActsAsTheFirstTouchWhenThereAreNone) {
    play({
        {{{K::MouseMove, 0, {50, 60}}}, false, {50, 60}, 0},  // hover moves the pointer
        {{{K::MouseDown, 0, {50, 60}}}, true, {50, 60}, 1},
        {{{K::MouseMove, 0, {80, 40}}}, true, {80, 40}, 1},
        {{{K::MouseUp, 0, {90, 30}}}, false, {90, 30}, 1},
        {{}, false, {90, 30}, 0},
        // A finger on the screen: the mouse button is ignored until it lifts.
        {{{K::TouchDown, 1, {10, 10}}, {K::MouseDown, 0, {700, 700}}}, true, {10, 10}, 1},
        {{{K::MouseMove, 0, {710, 710}}, {K::MouseUp, 0, {710, 710}}}, true, {10, 10}, 1},
        {{{K::TouchUp, 1, {10, 10}}}, false, {10, 10}, 1},
    });
}

// Direct aim is the mouse's default, so a sample says whether its primary pointer is the mouse.
TEST(InputPointer, ASampleTellsTheMouseFromAFinger) {
    PointerTracker tracker;
    tracker.feed({K::MouseDown, 0, {50, 60}});
    EXPECT_TRUE(tracker.sample().mouse);
    tracker.feed({K::MouseUp, 0, {50, 60}});
    tracker.sample();
    tracker.feed({K::TouchDown, 3, {10, 10}});
    EXPECT_FALSE(tracker.sample().mouse);
}

TEST(InputPointer, TapsBetweenFramesAreNotLost) {
    play({
        {{{K::TouchDown, 1, {10, 10}}, {K::TouchMove, 1, {12, 14}}, {K::TouchUp, 1, {12, 14}}}, true, {12, 14}, 1},
        {{}, false, {12, 14}, 1},
        {{}, false, {12, 14}, 0},
        // Release and press again within one frame: up this frame, down the next.
        {{{K::MouseDown, 0, {40, 40}}}, true, {40, 40}, 1},
        {{{K::MouseUp, 0, {40, 40}}, {K::MouseDown, 0, {60, 60}}}, false, {40, 40}, 1},
        {{}, true, {60, 60}, 1},
        // Repeated or stray events change nothing.
        {{{K::MouseDown, 0, {60, 60}}, {K::TouchUp, 5, {0, 0}}, {K::TouchMove, 5, {0, 0}}}, true, {60, 60}, 1},
    });
}
