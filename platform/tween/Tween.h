// Tween: the description of one animated change, handed to TweenSystem::play or to a Sequence.
//
//   tweens.play(Tween::moveBy(bG1, {5, -5, 0}, 1).ease(Ease::Linear));
//
// Relative moves take the start from where the target stands when the tween starts (two moves
// of one transform at the same time do not add up: the later one writes last). A tween
// stops, without its callback, when its target's object is destroyed or deactivated, or an
// object it is linked to is; its callback runs exactly once when it reaches its end.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"

namespace platform {

class Image;
class SceneObject;
class Transform;
class UiRect;

class Tween {
public:
    // Moves the world position by `delta` over `seconds`.
    static Tween moveBy(Transform& target, Vec3 delta, float seconds);
    // Moves a UI element's offset by `delta` reference pixels over `seconds`.
    static Tween offsetBy(UiRect& target, Vec2 delta, float seconds);
    // Changes an image's colour (alpha included) to `to` over `seconds`.
    static Tween colorTo(Image& target, Color to, float seconds);

    Tween& ease(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& onComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    // Also stop when this object is destroyed or deactivated (the one a callback touches).
    Tween& linkTo(SceneObject& object);

private:
    friend class TweenSystem;
    enum class Kind { Move, Offset, Color };

    Kind kind_ = Kind::Move;
    Ref<Transform> transform_;
    Ref<UiRect> rect_;
    Ref<Image> image_;
    Vec3 delta_{0, 0, 0};
    Vec2 offsetDelta_{0, 0};
    Color to_;
    float seconds_ = 0;
    Ease ease_ = kDefaultEase;
    std::function<void()> onComplete_;
    std::vector<Ref<SceneObject>> links_;
};

}  // namespace platform
