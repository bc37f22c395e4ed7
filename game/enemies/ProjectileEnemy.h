// ProjectileEnemy: an enemy's bullet or rocket. It flies straight through its aim point and on
// for 10 more units, then removes itself. Only the player stops it: a plain bullet hands over
// its damage and may leave a mark; a rocket explodes, and hurts fully only a player out of cover.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"

namespace game {

class ProjectileEnemy : public platform::Component {
public:
    // How far past the aim point the flight goes on.
    static constexpr float kOvershoot = 10.0f;
    // Within this distance of the end of its flight the projectile is done.
    static constexpr float kArriveDistance = 0.05f;
    // Aim points this close to the start give no direction.
    static constexpr float kMinDirection = 1e-5f;
    // A rocket stands still this long while its explosion plays.
    static constexpr float kExplosionTime = 1.5f;
    // Of a rocket's damage, what a player in cover takes.
    static constexpr float kCoverShare = 0.2f;
    static constexpr float kMarkLifetime = 2.0f;

    float speed = 0;                                      // units per second
    float damage = 0;                                     // handed to the player
    platform::TemplateRef bulleHole;                      // optional mark where a plain bullet hit
    platform::Ref<platform::SceneObject> explosionEffect;  // set on rockets only
    platform::Ref<platform::SceneObject> mesh;            // the visible body

    void Init(platform::Vec3 _initPos, platform::Vec3 _targetPos);

    bool IsRocket() const { return static_cast<bool>(explosionEffect); }
    platform::Vec3 InitPos() const { return initPos; }
    platform::Vec3 TargetPos() const { return targetPos; }

    void onUpdate() override;
    void onTriggerContact(platform::Collider& other) override;

    static void describe(platform::Fields<ProjectileEnemy>& f);

private:
    void TraceEnd(const char* why);
    void Explode();
    void HitWithBullet();
    void DisableOwnCollider();

    platform::Vec3 initPos{0.f};
    platform::Vec3 targetPos{0.f};
    bool finishTarget = false;
};

}  // namespace game
