// Sequence: tweens, pauses and callbacks one after another; a joined tween runs alongside the
// step appended before it.
//
//   tweens.play(Sequence()
//                   .append(Tween::moveBy(bG2, {-5, 5, 0}, 1).ease(Ease::Linear))
//                   .append(Tween::colorTo(mask, {0, 0, 0, 0}, 1))
//                   .onComplete([this] { root->object().setActive(false); })
//                   .linkTo(object()));
//
// The whole sequence stops, with no further callbacks, when the object of any of its tweens is
// destroyed, when the current step's object is deactivated, or when a linked object is
// destroyed or deactivated. Link a sequence whose callbacks touch a component to that
// component's object.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {

class SceneObject;

class Sequence {
public:
    Sequence& append(Tween t);
    Sequence& join(Tween t);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& onComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    Sequence& linkTo(SceneObject& object);

private:
    friend class TweenSystem;
    // One step: tweens that run together, or a pause (no tweens, `seconds`), or a callback.
    struct Step {
        std::vector<Tween> tweens;
        float seconds = 0;
        std::function<void()> callback;
    };
    std::vector<Step> steps_;
    std::function<void()> onComplete_;
    std::vector<Ref<SceneObject>> links_;
};

}  // namespace platform
