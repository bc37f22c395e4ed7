// Animator time keeping.
#include "platform/render/Animator.h"

#include "platform/core/Engine.h"

namespace platform {

// Both ways of switching end in play(), which zeroes the time and counts a switch; onUpdate() then
// adds dt scaled by speed.
void Animator::crossFade(std::string_view name, float /*seconds*/) {
    if (name == state_) return;
    play(name);
}

void Animator::play(std::string_view name) {
    state_ = std::string(name);
    time_ = 0;
    ++switches_;
}

void Animator::onUpdate() { time_ += engine().time().dt * speed; }

RIDGELINE_COMPONENT(Animator)

}  // namespace platform
