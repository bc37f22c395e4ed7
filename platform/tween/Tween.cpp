// Tween descriptions.
#include "platform/tween/Tween.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace platform {

// Stores only the delta; no start position is read here, so a tween may be built well before it
// plays.
Tween Tween::moveBy(Transform& target, Vec3 delta, float seconds) {
    Tween t;
    t.kind_ = Kind::Move;
    t.transform_ = &target;
    t.delta_ = delta;
    t.seconds_ = seconds;
    return t;
}

Tween Tween::offsetBy(UiRect& target, Vec2 delta, float seconds) {
    Tween t;
    t.kind_ = Kind::Offset;
    t.rect_ = &target;
    t.offsetDelta_ = delta;
    t.seconds_ = seconds;
    return t;
}

// Holds the end colour itself, unlike the two relative moves, which hold a difference.
Tween Tween::colorTo(Image& target, Color to, float seconds) {
    Tween t;
    t.kind_ = Kind::Color;
    t.image_ = &target;
    t.to_ = to;
    t.seconds_ = seconds;
    return t;
}

Tween& Tween::linkTo(SceneObject& object) {
    // Each call adds a further object to the list.
    links_.emplace_back(&object);
    return *this;
}

}  // namespace platform
