// The holder of the avatar's animator: the cross-fade that the rest of the game asks for.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {
class Animator;
}

namespace game {

class AnimatorController : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;

    // Cross-fades the animator to state `animName` over `time` seconds of fixed time.
    void CrossFade(const std::string& animName, float time);
    // A hit's flinch, played over whatever the avatar does without changing its state.
    void Flinch();
    // Kept for the scene's bindings: neither does anything in this game.
    void PlayAnimation(const std::string& animName, float _AnimationSpeed);
    std::string GetAnimName(const std::string& str) const;

    static void describe(platform::Fields<AnimatorController>& f);
};

}  // namespace game
