// The sequence's clock: each step shows for at least one frame.
#include "platform/render/AnimatorSequence.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"

namespace platform {

void AnimatorSequence::onStart() {
    if (!steps.empty()) enter(0);
}

void AnimatorSequence::enter(std::size_t step) {
    step_ = step;
    elapsed_ = 0;
    // Uses play, not crossFade, so a step naming the state already showing, such as a looping
    // one-step sequence, starts again from its beginning.
    if (Animator* a = object().getComponent<Animator>()) a->play(steps[step].state);
}

void AnimatorSequence::onUpdate() {
    if (steps.empty()) return;
    elapsed_ += engine().time().dt;
    if (elapsed_ < steps[step_].seconds) return;
    // At most one step is entered per update, and enter drops any overshoot.
    if (step_ + 1 < steps.size()) enter(step_ + 1);
    else if (loop) enter(0);
}

RIDGELINE_COMPONENT(AnimatorSequence)

}  // namespace platform
