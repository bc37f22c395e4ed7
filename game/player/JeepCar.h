// JeepCar: the mounted gun of a jeep level. It carries the avatar on the gun mount, shows the
// muzzle flash while the finger is held, fires hit-scan shots at its own rate with its own
// damage, bullet and sound, and turns the mount after the camera's yaw.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"

namespace game {

class JeepCar : public platform::Component {
public:
    // The countdown is lowered only while above this value.
    static constexpr double kCountdownFloor = 0.2;
    // A shot comes once the countdown is at or below this, less two frame times.
    static constexpr float kFireAt = 0.4f;
    static constexpr float kShotRange = 500;
    static constexpr float kShotVolume = 5;

    platform::Ref<platform::Transform> playerPos;  // where the avatar stands
    platform::Ref<platform::Transform> gun;        // the turning mount; the avatar rides on it
    platform::Ref<platform::Transform> firePos;    // the muzzle point
    platform::Ref<platform::Transform> muzzle;     // the flash, shown while firing
    float aimTurnSmoothing = 0.15f;
    platform::LayerMask shotMask;
    float damage = 0;
    platform::TemplateRef bulletObj;
    platform::AudioClip shotSound;
    float shotDecay = 0;
    float originalShotDecay = 0.5f;
    float shotRateFactor = 1;

    // Called by the avatar at the start of a jeep level.
    void Init();
    void ShootWeapon();
    // `surface`, the collider the shot reached, picks the mark its bullet leaves there.
    void DrawShoot(platform::Vec3 destination, platform::Vec3 targetNormal, const platform::Collider* surface = nullptr);
    void ShotDecay();
    void Aim();

    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

    static void describe(platform::Fields<JeepCar>& f);

private:
    platform::Vec3 FirePosition() const;
    void ShowMuzzle(bool show) const;
};

}  // namespace game
