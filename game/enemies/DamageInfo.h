// DamageInfo: what one hit carries from the shooter to the target it hit. The shooter makes one
// per hit and hands it over by reference in the "HitCallback" message.
#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

namespace game {

struct DamageInfo {
    platform::Vec3 location{0.f};   // world point where the shot hit
    platform::Vec3 direction{0.f};  // unit direction of the shot's ray
    float damage = 0;               // damage of the weapon that fired
    platform::Ref<platform::Collider> bodyPart;   // the collider the ray hit
    platform::Ref<platform::SceneObject> origin;  // who fired; our shooters leave it empty

    DamageInfo(platform::Vec3 location_, platform::Vec3 direction_, float damage_,
               platform::Ref<platform::Collider> bodyPart_, platform::Ref<platform::SceneObject> origin_)
        : location(location_), direction(direction_), damage(damage_), bodyPart(bodyPart_), origin(origin_) {}
};

}  // namespace game
