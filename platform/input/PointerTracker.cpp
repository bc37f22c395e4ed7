// Pointer tracking: contacts, the primary pointer, and edges held back so each gets a frame.
#include "platform/input/PointerTracker.h"

#include <algorithm>

namespace platform {

void PointerTracker::feed(const PointerEvent& e) {
    using K = PointerEvent::Kind;
    switch (e.kind) {
        case K::TouchDown: press(e.finger, e.position); break;
        case K::TouchMove: moveTo(e.finger, e.position); break;
        case K::TouchUp: lift(e.finger, e.position); break;
        case K::MouseDown:
            // A mouse press is ignored while a finger is down, and since it makes no contact, its
            // later moves and release find nothing to act on.
            if (!hasTouches()) press(kMouse, e.position);
            break;
        case K::MouseMove:
            if (!hasTouches() && !primaryDown_) position_ = e.position;  // hovering
            moveTo(kMouse, e.position);
            break;
        case K::MouseUp: lift(kMouse, e.position); break;
    }
}

bool PointerTracker::hasTouches() const {
    return std::any_of(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.id != kMouse; });
}

void PointerTracker::press(std::int64_t id, Vec2 at) {
    const auto it = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.id == id; });
    if (it != contacts_.end()) return;  // already down: a repeated event
    contacts_.push_back({id, at});
    // With a primary already down, the new contact only raises the count that sample() reports.
    if (primaryDown_) return;
    primary_ = id;
    primaryDown_ = true;
    position_ = at;
    edges_.push_back({true, at});
}

void PointerTracker::moveTo(std::int64_t id, Vec2 at) {
    const auto it = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.id == id; });
    if (it == contacts_.end()) return;
    it->position = at;
    if (!primaryDown_ || id != primary_) return;
    position_ = at;
    // A press not yet reported is reported where the finger is by then.
    if (!edges_.empty() && edges_.back().down) edges_.back().position = at;
}

void PointerTracker::lift(std::int64_t id, Vec2 at) {
    const auto it = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.id == id; });
    if (it == contacts_.end()) return;
    contacts_.erase(it);
    // A finger that is still down is not promoted when the primary lifts: primaryDown_ stays false
    // until a new press.
    if (!primaryDown_ || id != primary_) return;
    primaryDown_ = false;
    position_ = at;
    edges_.push_back({false, at});
}

PointerSample PointerTracker::sample() {
    PointerSample s;
    const bool wasDown = reportedDown_;
    if (!edges_.empty()) {
        // One edge is taken per call. A press and a release fed before the same sample give down
        // on this call and up on the next.
        const Edge e = edges_.front();
        edges_.pop_front();
        s.down = e.down;
        // With more edges waiting, position_ already belongs to a later one, so this edge's own
        // position is used.
        s.position = edges_.empty() ? position_ : e.position;
    } else {
        s.down = primaryDown_;
        s.position = position_;
    }
    reportedDown_ = s.down;
    const int held = static_cast<int>(contacts_.size());
    const bool endedNow = wasDown && !s.down;
    // The frame that reports a release still counts one touch. For a quick tap contacts_ is
    // already empty, yet the counts run 1 (down), 1 (up), then 0.
    s.touchCount = std::max(held, (s.down || endedNow) ? 1 : 0);
    s.isTouch = true;
    s.mouse = primary_ == kMouse;
    return s;
}

}  // namespace platform
