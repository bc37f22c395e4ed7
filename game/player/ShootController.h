// The avatar's on-foot weapon controller: shows the chosen catalogue gun in the right hand and, while the finger is held in SHOOTING, fires it at the gun's own rate. A shot
// is hit-scan: the camera's aim ray finds the aim point, a ray from the muzzle towards it finds
// what is really hit, the target gets "HitCallback" and a visible bullet flies to the hit point.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

class GunCatalogue;
class PlayerReloadBar;
class WeaponPlayer;

class ShootController : public platform::Component {
public:
    // The countdown fires once it falls to this value; the reload ring fills towards it.
    static constexpr float kFireAt = 0.4f;
    // Float steps of frame time add up a little short of whole intervals (2 s at 60 frames a
    // second would otherwise take 121 frames); this much below the mark still counts as reached.
    static constexpr float kCountdownSlack = 1e-5f;
    // Both rays of a shot reach this far.
    static constexpr float kShotRange = 500;

    platform::Ref<WeaponPlayer> currentWeapon;           // the gun in the hand
    platform::Ref<GunCatalogue> catalogue;               // the guns, by weapon id
    platform::Ref<platform::Transform> rightHand;        // the avatar's right-hand bone
    int activeWeapon = 0;                                // weapon id of the gun in the hand
    platform::Ref<platform::Transform> gunMuzzle;        // "FireRoot" of the gun in the hand
    platform::LayerMask shotMask;                        // layers both rays of a shot test
    float shotDecay = 0;                                 // the shot countdown
    float shotRateFactor = 1;                            // countdown speed; the gun's shootRate
    platform::Ref<PlayerReloadBar> reloadBar;            // the reload ring

    // Called by the avatar at level start: its weapon id on foot, -1 on jeep levels.
    // A negative id does nothing.
    void Init(int weaponID);
    // Called by the weapon bar with a weapon id.
    void SwitchWeapon(int index);
    // Hides every catalogue gun, then puts the active one in the hand.
    void LoadWeapon();
    void AddWeapon(int weaponID);
    // Shows catalogue entry `id` and returns it; nothing is instantiated.
    WeaponPlayer* CreateWeaponObj(int id);
    // What the camera's aim ray meets first, leaving out the avatar itself: the point a shot goes
    // for and what the crosshair is over.
    std::optional<platform::RayHit> AimHit() const;
    // One shot.
    void ShootWeapon();
    // The muzzle flash and the visible bullet of one shot.
    // `surface`, the collider the shot reached, picks the mark its bullet leaves there.
    void DrawShoot(platform::Vec3 destination, platform::Vec3 targetNormal, const platform::Collider* surface = nullptr);
    // One step of the shot countdown.
    void ShotDecay();

    void onUpdate() override;

    static void describe(platform::Fields<ShootController>& f);

private:
    // Loads the gun with this id into the hand and resets the countdown for it.
    void ArmWeapon(int weaponID, const char* caller);
    bool IsOwnTransform(const platform::Transform& t) const { return &t == &transform(); }
    platform::Vec3 MuzzlePosition() const;
    void ShowReloadRing(bool show) const;
    void PlayShotSound() const;
};

}  // namespace game
