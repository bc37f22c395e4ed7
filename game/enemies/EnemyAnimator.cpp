// EnemyAnimator: the soldier's animation switches.
#include "game/enemies/EnemyAnimator.h"

#include "platform/render/Animator.h"

namespace game {

// With no animator assigned the call is dropped, so a soldier's behaviour runs on without a model
// to animate.
void EnemyAnimator::CrossFade(const std::string& animName, float time) {
    if (animator) animator->crossFade(animName, time);
}

// Flinch and Land end here, with the same guard.
void EnemyAnimator::Overlay(const std::string& animName, float seconds, float weight) {
    if (animator) animator->overlay(animName, seconds, weight);
}

void EnemyAnimator::describe(platform::Fields<EnemyAnimator>& f) { f.field("animator", &EnemyAnimator::animator); }

RIDGELINE_COMPONENT(EnemyAnimator)

}  // namespace game
