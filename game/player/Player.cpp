// The avatar's walk along the level's path, its poses, supplies and end-of-play animations.
#include "game/player/Player.h"

#include <glm/geometric.hpp>

#include "game/camera/CameraBehaviour.h"
#include "game/camera/GameCamera.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/player/AnimatorController.h"
#include "game/player/JeepCar.h"
#include "game/player/PlayerHealthBar.h"
#include "game/player/ShootController.h"
#include "game/ui/GameMenu.h"
#include "game/ui/SupplyManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/ModelAttach.h"

namespace game {

namespace {

// An unassigned image is skipped, so a bar that lacks one of its images still shows the others.
void Activate(const platform::Ref<platform::Image>& image) {
    if (image) image->object().setActive(true);
}

}  // namespace

// Asking for the pose that is already playing returns before the animator and the hand are
// touched, so callers may repeat a request without restarting the clip.
void Player::CrossFade(const std::string& anim) {
    platform::Animator* animator = animatorController ? animatorController->animator.get() : nullptr;
    if (!animator || animator->state() == anim) return;
    animator->crossFade(anim, 0);
    // The hand, and the gun and muzzle in it, take the new pose at once, not at the frame's end.
    if (const ShootController* shoot = shootController.get())
        if (const platform::Transform* hand = shoot->rightHand.get())
            if (auto* attach = hand->object().getComponent<platform::ModelAttach>()) attach->place();
}

// The box is looked up on the avatar's own object at each call, not taken from playerCollider;
// without one the call does nothing.
void Player::SetColliderSize(platform::Vec3 size) {
    if (auto* box = object().getComponent<platform::BoxCollider>()) box->setSize(size);
}

void Player::SetDestination(const platform::Transform& node) {
    if (nav) nav->setDestination(node.position());
}

// Puts the avatar in its starting pose for the level type. It resets the path index but not the
// node lists, which StartSpawnMove rebuilds. Without a game manager or level data it stops before
// choosing a pose or a gun.
void Player::Init() {
    currentPathIndex = 0;
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->levelData) return;
    const GameLevelData& level = *gm->levelData;
    if (level.currentLevelType == levelType::PLAYER_CAR) {
        CrossFade(standCarAnim);
        // The negative id makes ShootController::Init return at once, so the jeep level arms no
        // on-foot gun.
        if (shootController) shootController->Init(-1);
        // A null jeep has two causes, no playerCar at all or a playerCar without the component,
        // and the branches below log them apart.
        JeepCar* jeep = level.playerCar ? level.playerCar->object().getComponent<JeepCar>() : nullptr;
        if (jeep)
            jeep->Init();
        else if (level.playerCar)
            engine().log().line("Player: the jeep \"" + level.playerCar->object().name() + "\" carries no JeepCar; there is no gun to stand at");
        else
            engine().log().line("Player: the jeep level \"" + level.object().name() + "\" has no jeep (playerCar); there is no gun to stand at");
        // The avatar stands on the jeep here, so its own agent must not steer it; the on-foot
        // branch turns the agent back on.
        if (nav) nav->setEnabled(false);
    } else {
        CrossFade(idleAnim);
        if (shootController) shootController->Init(currentWeaponID);
        if (nav) nav->setEnabled(true);
    }
}

// Copies the chosen path into patrolPath, sends the agent to the first node and hands over to
// FollowPath. patrolPath and reachNode are filled in step, one flag per node, because FollowPath
// uses one index for both.
void Player::StartSpawnMove() {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->levelData) return;
    CrossFade(runAnim);
    patrolPath.clear();
    reachNode.clear();
    currentPathIndex = 0;
    const GameLevelData& level = *gm->levelData;
    const int pathIndex = level.currentPlayerPath;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. An index outside the list leaves both lists empty, and FollowPath then returns at its
    // own range check.
    if (pathIndex >= 0 && static_cast<std::size_t>(pathIndex) < level.playerPathList.size()) {
        for (const auto& node : level.playerPathList[static_cast<std::size_t>(pathIndex)].path) {
            patrolPath.push_back(node);
            reachNode.push_back(false);
        }
    }
    if (!patrolPath.empty() && patrolPath[0]) SetDestination(*patrolPath[0]);
    if (gm->cameraBehavior) gm->cameraBehavior->Switch3RD();
    // The state changes last: FollowPath acts in PLAYER_MOVING, so the node lists and the first
    // destination have to be ready by then.
    gm->SetState(GAME_STATE::PLAYER_MOVING);
}

void Player::onUpdate() { FollowPath(); }

// Handles at most one node per frame. With three nodes the index goes 0, 1, 2; reaching node 2
// leaves the index at 2 and opens the supply panel instead of setting another destination.
void Player::FollowPath() {
    GameManager& gm = GameManager::current();
    if (!gm.levelData || gm.levelData->currentLevelType != levelType::PLAYER_RUN) return;
    if (gm.currentGameState != GAME_STATE::PLAYER_MOVING) return;
    const auto index = static_cast<std::size_t>(currentPathIndex);
    // The order of these tests matters: reachNode may be read once the index is known to be in
    // range. The flag keeps a node from being handled twice.
    if (currentPathIndex < 0 || index >= patrolPath.size() || reachNode[index]) return;
    const platform::Transform* node = patrolPath[index].get();
    if (!node) return;
    // This is the straight-line distance in all three axes, so a node placed well above or below
    // the avatar's origin counts as further away.
    const float d = glm::distance(transform().position(), node->position());
    if (d > nav->stoppingDistance) return;
    reachNode[index] = true;
    // Turn tags are acted on when another node follows; a tag on the last node has no effect, as
    // the walk ends there.
    if (index + 1 < patrolPath.size()) {
        if (node->object().compareTag("TurnLeft")) gm.camScript->TurnLeftCam();
        if (node->object().compareTag("TurnRight")) gm.camScript->TurnRightCam();
        currentPathIndex += 1;
        if (patrolPath[index + 1]) SetDestination(*patrolPath[index + 1]);
    } else {
        gm.SetState(GAME_STATE::SUPPLY);
        gm.uiManager->gameMenu->ShowSupply(true);
    }
}

// Takes the avatar from the walk into the fight: the state becomes COVER and the enemy count is
// refreshed from the current segment before any new wave is started.
void Player::ActiveWave() {
    GameManager* found = GameManager::instance;
    if (!found || !found->levelData) return;
    GameManager& gm = *found;
    GameLevelData& level = *gm.levelData;
    gm.SetState(GAME_STATE::COVER);
    level.currentEnemyInSegment = level.GetEnemiesTotalInSegment();
    gm.UpdateEnemiesStatus();
    // The index is above 0 once the walk has passed its first node. A three-node path ends at 2
    // and starts the next wave here; a one-node path stays at 0 and does not.
    if (currentPathIndex > 0) level.ActiveNextWave();
}

void Player::ShowHatParts() {
    if (!shieldBar) return;
    shieldBar->object().setActive(true);
    Activate(shieldBar->greenBar);
    Activate(shieldBar->hatIcon);
}

void Player::ShowShieldParts() {
    if (!shieldBar) return;
    shieldBar->object().setActive(true);
    Activate(shieldBar->redBar);
}

// Matches the bar to the stored supply flags. Both Show methods also switch on the bar's own
// object, so one owned supply is enough to make it visible.
void Player::InitSupply() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    const SupplyManager& supply = *gm->supplyManager;
    if (supply.hasShied == 1) ShowShieldParts();
    if (supply.hasHat == 1) ShowHatParts();
    // The bar is hidden when both flags are 0; with either at 1 it has just been switched on
    // above.
    if (supply.hasShied == 0 && supply.hasHat == 0 && shieldBar) shieldBar->object().setActive(false);
}

// Records the hat as owned, lets the manager refresh its supplies, then shows the bar's hat
// images. The flag is set first so that the manager's calls run with the hat already counted, and
// it is the same flag InitSupply reads.
void Player::GetHat() {
    GameManager* found = GameManager::instance;
    if (!found || !found->levelData) return;
    GameManager& gm = *found;
    gm.supplyManager->hasHat = 1;
    gm.ResetSupply();
    gm.UpdateHat();
    ShowHatParts();
}

void Player::GetShield() {
    GameManager* found = GameManager::instance;
    if (!found || !found->levelData) return;
    GameManager& gm = *found;
    gm.supplyManager->hasShied = 1;
    gm.ResetSupply();
    gm.UpdateShield();
    ShowShieldParts();
}

void Player::Cover() {
    CrossFade(coverAnim);
    SetColliderSize(kCoverSize);
}

void Player::Fire() {
    CrossFade(shootAnim);
    SetColliderSize(kFireSize);
}

void Player::WinAnimation() { CrossFade(winAnim); }

// Switches off playerCollider, which stays off until Respawn is called.
void Player::DieAnimation() {
    if (playerCollider) playerCollider->setEnabled(false);
    CrossFade(dieAnim);
}

// Restores the collider alone; the pose is left to whoever changes it next.
void Player::Respawn() {
    if (playerCollider) playerCollider->setEnabled(true);
}

void Player::describe(platform::Fields<Player>& f) {
    f.required("shootController", &Player::shootController);
    f.required("animatorController", &Player::animatorController);
    // FollowPath reads the agent's stopping distance without a null check, so this reference has
    // to be filled in.
    f.required("nav", &Player::nav);
    f.field("playerCollider", &Player::playerCollider);
    f.field("currentWeaponID", &Player::currentWeaponID);
    f.field("shieldBar", &Player::shieldBar);
    f.field("shootAnim", &Player::shootAnim);
    f.field("idleAnim", &Player::idleAnim);
    f.field("runAnim", &Player::runAnim);
    f.field("winAnim", &Player::winAnim);
    f.field("dieAnim", &Player::dieAnim);
    f.field("coverAnim", &Player::coverAnim);
    f.field("standCarAnim", &Player::standCarAnim);
    // The string is the operation's name and is separate from the C++ name: renaming the method
    // does not rename the operation.
    f.op("GetHat", &Player::GetHat);
    f.op("GetShield", &Player::GetShield);
    f.op("Respawn", &Player::Respawn);
}

RIDGELINE_COMPONENT(Player)

}  // namespace game
