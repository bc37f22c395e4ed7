// The avatar: walks the level's path segment by segment on its navigation agent, turns the
// follow camera at marked nodes, opens the supply panel at the cover point and switches between
// the cover and firing poses (the box collider's height follows the pose).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace platform {
class NavAgent;
}

namespace game {

class AnimatorController;
class PlayerHealthBar;
class ShootController;

class Player : public platform::Component {
public:
    platform::Ref<ShootController> shootController;
    platform::Ref<AnimatorController> animatorController;
    platform::Ref<platform::NavAgent> nav;  // its stopping distance is the reach distance of nodes
    std::vector<platform::Ref<platform::Transform>> patrolPath;  // run time
    int currentPathIndex = 0;                                    // run time
    std::vector<bool> reachNode;                                 // run time
    platform::Ref<platform::Collider> playerCollider;  // off at death, on at a continue
    int currentWeaponID = 0;
    platform::Ref<PlayerHealthBar> shieldBar;
    std::string shootAnim, idleAnim, runAnim, winAnim, dieAnim, coverAnim, standCarAnim;

    // Box collider sizes of the two poses, in local units.
    static constexpr platform::Vec3 kCoverSize{1, 0.75f, 1};
    static constexpr platform::Vec3 kFireSize{1, 1.9f, 1};

    void Init();
    void StartSpawnMove();
    void ActiveWave();
    void InitSupply();
    void GetHat();
    void GetShield();
    void Cover();
    void Fire();
    void WinAnimation();
    void DieAnimation();
    void Respawn();

    void onUpdate() override;

    static void describe(platform::Fields<Player>& f);

private:
    void FollowPath();
    void CrossFade(const std::string& anim);
    void SetColliderSize(platform::Vec3 size);
    void SetDestination(const platform::Transform& node);
    void ShowHatParts();
    void ShowShieldParts();
};

}  // namespace game
