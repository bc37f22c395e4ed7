// EnemyAnimator: holds a soldier's animator; every animation change of a soldier goes through it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace game {

class EnemyAnimator : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;

    // Cross-fades the animator to the state `animName` over `time` seconds of fixed time.
    void CrossFade(const std::string& animName, float time);
    // Plays `animName` once over whatever the soldier does, leaving its state alone.
    void Overlay(const std::string& animName, float seconds, float weight);
    // A hit's flinch and the landing at the rope's foot.
    void Flinch() { Overlay("hit", 0.35f, 0.8f); }
    void Land() { Overlay("land", 0.5f, 1.0f); }

    static void describe(platform::Fields<EnemyAnimator>& f);
};

}  // namespace game
