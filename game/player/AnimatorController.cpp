// The avatar's animator holder.
#include "game/player/AnimatorController.h"

#include "platform/render/Animator.h"

namespace game {

void AnimatorController::CrossFade(const std::string& animName, float time) {
    // Callers need no test of their own: without an animator the request is dropped.
    if (animator) animator->crossFade(animName, time);
}

void AnimatorController::Flinch() {
    // This goes through overlay and not crossFade, so the state last asked for through CrossFade
    // keeps running underneath.
    if (animator) animator->overlay("hit", 0.35f, 0.7f);
}

void AnimatorController::PlayAnimation(const std::string& /*animName*/, float /*_AnimationSpeed*/) {}

std::string AnimatorController::GetAnimName(const std::string& /*str*/) const { return {}; }

void AnimatorController::describe(platform::Fields<AnimatorController>& f) {
    f.required("animator", &AnimatorController::animator);
}

RIDGELINE_COMPONENT(AnimatorController)

}  // namespace game
