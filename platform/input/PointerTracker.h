// Turns a stream of pointer events into one pointer sample per frame.
//
// The primary pointer is the first finger that touches an empty screen; it stays primary until
// it lifts, and a finger added meanwhile only counts towards the touch count. Without touches
// the left mouse button acts as that first finger: down on press, moving while dragged, up on
// release (a hovering mouse still moves the pointer position). A press and a release that fall
// between two samples are both reported, one frame each, so no tap is lost.
#pragma once

#include <deque>
#include <vector>

#include "platform/core/Input.h"
#include "platform/input/PointerEvent.h"

namespace platform {

class PointerTracker {
public:
    void feed(const PointerEvent& e);
    // The state for this frame; call once per frame.
    PointerSample sample();

private:
    struct Contact {
        std::int64_t id;
        Vec2 position;
    };
    struct Edge {
        bool down;
        Vec2 position;
    };
    static constexpr std::int64_t kMouse = -1;

    void press(std::int64_t id, Vec2 at);
    void moveTo(std::int64_t id, Vec2 at);
    void lift(std::int64_t id, Vec2 at);
    bool hasTouches() const;

    std::vector<Contact> contacts_;  // fingers down (and the mouse while it stands in for one)
    std::int64_t primary_ = 0;
    bool primaryDown_ = false;
    Vec2 position_{0, 0};
    std::deque<Edge> edges_;  // presses and releases not yet reported
    bool reportedDown_ = false;
};

}  // namespace platform
