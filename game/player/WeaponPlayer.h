// One gun of the on-foot catalogue: its hand placement, rate, damage, bullet, muzzle flash and
// weapon-bar icon. The gun object has a direct child "FireRoot", the muzzle point.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"

namespace game {

class WeaponPlayer : public platform::Component {
public:
    // Guns at or below this rate are slow guns: they show the reload ring.
    static constexpr float kSlowGunRate = 0.1f;

    int weaponID = 0;                           // index of the gun's shot sound in gunAudio
    platform::Vec3 rightHandPosition{0, 0, 0};  // local position under the right-hand bone
    platform::Vec3 relativeRotation{0, 0, 0};   // local Euler angles under the right-hand bone
    platform::Ref<platform::SceneObject> muzzeFx;
    float shootRate = 0;                        // the shot countdown runs this many times faster than real time
    platform::TemplateRef bulletObj;            // the visible bullet, with a Projectile
    float damage = 0;
    std::string weaponIcon;                     // sprite resource of the weapon bar
    std::string descriptionTextKey;             // what the gun is for, one line for the shop

    bool IsSlowGun() const { return shootRate <= kSlowGunRate; }
    // The muzzle point, or nullptr when the gun object lacks it.
    platform::Transform* FireRoot() const;
    // Plays the flash on muzzeFx and every particle effect beneath it.
    void PlayMuzzleFx();

    static void describe(platform::Fields<WeaponPlayer>& f);
};

}  // namespace game
