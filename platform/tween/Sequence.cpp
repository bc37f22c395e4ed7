// Sequence descriptions.
#include "platform/tween/Sequence.h"

#include "platform/core/SceneObject.h"

namespace platform {

Sequence& Sequence::append(Tween t) {
    Step s;
    s.tweens.push_back(std::move(t));
    steps_.push_back(std::move(s));
    return *this;
}

Sequence& Sequence::join(Tween t) {
    // With no step yet, or after a pause or callback, there is no tween to run alongside, so the
    // tween becomes its own step: append(a), appendInterval(1), join(b) makes three steps.
    if (steps_.empty() || steps_.back().tweens.empty()) return append(std::move(t));
    steps_.back().tweens.push_back(std::move(t));
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    Step s;
    s.seconds = seconds;
    steps_.push_back(std::move(s));
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    Step s;
    s.callback = std::move(fn);
    steps_.push_back(std::move(s));
    return *this;
}

Sequence& Sequence::linkTo(SceneObject& object) {
    // Links add up; a later call does not replace an earlier one.
    links_.emplace_back(&object);
    return *this;
}

}  // namespace platform
