// EnemyController: the soldier. It runs to a patrol point, turns to the player, crouches when
// something stands right in front of it, waits, reloads with its ring showing, fires a burst, and
// then either repeats at the same point or runs on to another free one. A sniper never walks.
#pragma once

#include <string>
#include <vector>

#include "game/enemies/EnemyBase.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace platform {
class Collider;
class NavAgent;
}  // namespace platform

namespace game {

class EnemyAnimator;

class EnemyController : public EnemyBase {
public:
    // How far in front of its feet a soldier looks for cover, and how high above them.
    static constexpr float kCoverRayLength = 1.0f;
    static constexpr float kCoverRayHeight = 0.2f;
    static constexpr int kCoverRayPasses = 4;        // own colliders looked past, at most
    static constexpr float kCoverRaySkip = 1e-3f;    // into an own collider before looking on
    // A point this close (3D, root to point) counts as reached.
    static constexpr float kArrivalDistance = 0.5f;
    // Shots go at the player's chest, this far above its feet.
    static constexpr float kAimHeight = 1.65f;

    platform::Ref<platform::NavAgent> nav;
    platform::Ref<EnemyAnimator> enemyAnimator;
    // The point it goes to or stands at; empty for snipers, for a helicopter soldier before it
    // lands, and for a soldier that was given none.
    platform::Ref<platform::Transform> nextPatrolTarget;
    int numberStandMax = 0;  // look-reload-shoot cycles at one point
    platform::Ref<platform::SceneObject> reloadBar;
    std::vector<platform::Ref<platform::Collider>> hitColliders;  // off at death
    bool isGetDamage = false;  // set by every hit; hides the reload ring from then on

    void Init() override;
    void TargetToPatrol(platform::Transform* pos) override;
    void StayInCop() override;
    void Dead() override;

    // Turns at once so that the forward axis points at the player (vertical part kept).
    void FaceToTarget();
    // True when a collider other than the soldier's own stands within a metre in front of it.
    bool CheckCoverObject() const;
    void LookPlayer();
    void Shoot();
    void PatrolOrStand();

    // The per-frame steps of the states.
    void Patrol();
    void StandToLook();
    void Reload();
    void WaitShoot();

    void StandAnim();
    void RunAnim();
    void ClimbingAnim();
    void HideAnim();
    void CoverAnim();
    void ReLoadAnim();
    void ShootAnim();
    void DieAnimation();

    int CurrentStand() const { return currentStand; }

    void onStart() override;
    void onUpdate() override;

    static void describe(platform::Fields<EnemyController>& f);

protected:
    std::string TraceAnimation() const override;
    const platform::Transform* TracePatrolPoint() const override { return nextPatrolTarget.get(); }

private:
    void CrossFade(const char* animName);
    // The player's position, or false when there is no player to look at.
    bool PlayerPosition(platform::Vec3& out) const;
    void ReleasePatrolPoint();

    int currentStand = 0;
};

}  // namespace game
