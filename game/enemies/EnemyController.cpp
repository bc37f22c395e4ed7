// The soldier's state machine: Patrol -> StandToLook -> Reload -> Shoot, then another cycle at the
// same point or a run to the next free one.
#include "game/enemies/EnemyController.h"

#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyReloadBar.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/flow/EnemyPoint.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

using platform::Transform;
using platform::Vec3;

namespace {

// Decided by the loaded currentType alone: one class serves both kinds, and each branch below that
// keeps a sniper on its spot depends on this test.
bool IsSniper(const EnemyBase& e) { return e.currentType == EnemyBase::ENEMY_TYPE::Sniper; }

}  // namespace

// Must come before TargetToPatrol for a soldier that walks: StayInCop switched its agent off, and
// a destination is only set on an enabled one. The weapon's two times replace the loaded
// timeReloadMax and timeShooting; without a weapon the loaded ones stay.
void EnemyController::Init() {
    isGetDamage = false;
    if (enemyWeapon) {
        timeReloadMax = enemyWeapon->timeReload;
        timeShooting = enemyWeapon->shootTimeLenght;
    }
    if (IsSniper(*this)) {
        currentState = ENEMY_STATE::StandToLook;
        StandAnim();
        FaceToTarget();
    } else {
        if (nav) nav->setEnabled(true);
        currentState = ENEMY_STATE::Patrol;
    }
    currentStand = 0;
}

// Sets the goal and the run animation but not the state; Patrol has to be entered by Init or
// PatrolOrStand. A dying soldier ignores the call, so it cannot get up and run.
void EnemyController::TargetToPatrol(Transform* pos) {
    if (currentState == ENEMY_STATE::Die) return;
    if (IsSniper(*this)) {
        // A sniper keeps its spot; the point it was handed stays taken.
        if (nav) nav->setEnabled(false);
        return;
    }
    if (!pos) {
        // No point for it: it stays where it stands and fights from there.
        nextPatrolTarget = nullptr;
        if (nav && nav->enabled()) nav->resetPath();
        return;
    }
    RunAnim();
    nextPatrolTarget = pos;
    if (nav && nav->enabled()) nav->setDestination(pos->position());
}

// The agent is switched off so that it does not steer a soldier whose position is set from
// outside. currentState is left alone; Init later brings the agent back.
void EnemyController::StayInCop() {
    if (nav) nav->setEnabled(false);
    ClimbingAnim();
}

// On false, out is left unwritten, so callers must test the result before they use it.
bool EnemyController::PlayerPosition(Vec3& out) const {
    const GameManager* gm = GameManager::instance;
    if (!gm) return false;
    const Player* player = gm->player.get();
    if (!player) return false;
    out = player->transform().position();
    return true;
}

void EnemyController::FaceToTarget() {
    Vec3 target;
    if (!PlayerPosition(target)) return;
    const Vec3 toPlayer = target - transform().position();
    // Standing exactly on the player gives no direction: keep the old facing.
    if (glm::dot(toPlayer, toPlayer) < 1e-10f) return;
    transform().setRotation(platform::lookRotation(glm::normalize(toPlayer), platform::kUp));
}

// The ray follows the forward axis, so the answer depends on where the soldier faces. For example,
// an own collider hit at 0.3 m moves the origin on by 0.301 and leaves 0.699 of the metre to
// search. If all four passes meet only own colliders, the answer is no cover.
bool EnemyController::CheckCoverObject() const {
    const Transform& self = transform();
    const Vec3 along = self.forward();
    Vec3 origin = self.position() + Vec3{0, kCoverRayHeight, 0};
    float left = kCoverRayLength;
    platform::PhysicsWorld& physics = engine().service<platform::PhysicsWorld>();
    // The soldier's own body (its root or anything under it, a gun held out) is no cover: look
    // on past it, from just inside what was hit, for what stands beyond.
    for (int pass = 0; pass < kCoverRayPasses && left > 0; ++pass) {
        const auto hit = physics.raycast(origin, along, left);
        if (!hit || !hit->collider) return false;
        const Transform& hitTransform = hit->collider->transform();
        if (&hitTransform != &self && !hitTransform.isChildOf(self)) return true;
        const float advance = hit->distance + kCoverRaySkip;
        origin += along * advance;
        left -= advance;
    }
    return false;
}

void EnemyController::LookPlayer() {
    // Turning comes first because the cover ray runs along the new facing.
    FaceToTarget();
    if (CheckCoverObject())
        HideAnim();
    else
        StandAnim();
    currentState = ENEMY_STATE::StandToLook;
}

// Called once per cycle, when the reload time is up. Without a weapon or a player only the pose
// changes, and the state machine still moves on.
void EnemyController::Shoot() {
    FaceToTarget();
    ShootAnim();
    Vec3 target;
    if (enemyWeapon && PlayerPosition(target)) enemyWeapon->FireBullet(target + Vec3{0, kAimHeight, 0});
}

// Patrol already counted the arrival as cycle one. With numberStandMax 2, the first call finds 1 <
// 2 and starts a second cycle, the next finds 2 and asks for a new point. With 0 the soldier still
// fires once before it moves on.
void EnemyController::PatrolOrStand() {
    if (currentStand < numberStandMax) {
        currentStand += 1;
        LookPlayer();
        return;
    }
    const GameManager* gm = GameManager::instance;
    GameLevelData* level = gm ? gm->levelData.get() : nullptr;
    Transform* next = level ? level->GetNewEnemyPoint(nextPatrolTarget.get()) : nullptr;
    // Zero suits both outcomes: a new arrival counts from one again, and a soldier with nowhere to
    // go gets numberStandMax more cycles here before it asks again.
    currentStand = 0;
    if (next) {
        TargetToPatrol(next);
        currentState = ENEMY_STATE::Patrol;
        RunAnim();
        Patrol();  // a point within reach counts as reached this very frame
    } else {
        // Nowhere else to go: straight to reloading here, without the ring.
        currentState = ENEMY_STATE::Reload;
    }
}

void EnemyController::Patrol() {
    const Transform* target = nextPatrolTarget.get();
    // Without a point the soldier has arrived where it stands.
    if (target && glm::distance(transform().position(), target->position()) > kArrivalDistance) return;
    currentStand += 1;
    LookPlayer();
}

// The timer is cleared on leaving the state, not on entering it, so every way into StandToLook
// relies on the last pass having left it at zero. Reload and WaitShoot work the same way.
void EnemyController::StandToLook() {
    timerToStand += engine().time().dt;
    if (timerToStand < timeStandMax) return;
    timerToStand = 0;
    if (platform::SceneObject* bar = reloadBar.get()) {
        if (isGetDamage) {
            bar->setActive(false);
        } else {
            // Started before it shows, so that it shows empty.
            if (EnemyReloadBar* ring = bar->getComponent<EnemyReloadBar>()) ring->Init(timeReloadMax);
            bar->setActive(true);
        }
    }
    ReLoadAnim();
    currentState = ENEMY_STATE::Reload;
}

// Fires in the frame the time runs out; the Shoot state that follows only waits for timeShooting
// to pass.
void EnemyController::Reload() {
    timerToReload += engine().time().dt;
    if (timerToReload < timeReloadMax) return;
    timerToReload = 0;
    Shoot();
    currentState = ENEMY_STATE::Shoot;
}

void EnemyController::WaitShoot() {
    timerToShoot += engine().time().dt;
    if (timerToShoot < timeShooting) return;
    timerToShoot = 0;
    FaceToTarget();
    // A sniper bypasses PatrolOrStand, so it counts no cycles and asks for no point.
    if (IsSniper(*this))
        currentState = ENEMY_STATE::StandToLook;  // keeps its shooting pose while it looks again
    else
        PatrolOrStand();
}

// Reached from EnemyHealth's kills, which destroy the object only after a delay; until then the
// body remains with its hit colliders off. The point is released and the state set before
// LeaveLevel, so the level data is told about a soldier that is already dead and holds no point.
void EnemyController::Dead() {
    if (currentState == ENEMY_STATE::Die) return;  // a second death must not count twice
    for (const auto& collider : hitColliders)
        if (collider) collider->setEnabled(false);
    ReleasePatrolPoint();
    currentState = ENEMY_STATE::Die;
    DieAnimation();
    LeaveLevel();
}

// Only the point's flag is cleared. nextPatrolTarget keeps its value, so the trace can still name
// the point when it reports the death.
void EnemyController::ReleasePatrolPoint() {
    if (const Transform* point = nextPatrolTarget.get())
        if (EnemyPoint* p = point->object().getComponent<EnemyPoint>()) p->isTargeted = false;
}

std::string EnemyController::TraceAnimation() const {
    const EnemyAnimator* a = enemyAnimator.get();
    return a && a->animator ? a->animator->state() : std::string();
}

// The fade time is 0, so poses switch without a blend.
void EnemyController::CrossFade(const char* animName) {
    if (EnemyAnimator* a = enemyAnimator.get()) a->CrossFade(animName, 0);
}

void EnemyController::StandAnim() { CrossFade("stand"); }
void EnemyController::RunAnim() { CrossFade("run"); }
void EnemyController::ClimbingAnim() { CrossFade("shengjiang"); }
void EnemyController::HideAnim() { CrossFade("hiding"); }
void EnemyController::CoverAnim() { CrossFade("hiding"); }
// StandToLook calls this whichever pose LookPlayer chose, so a crouched soldier leaves "hiding"
// when it starts to reload.
void EnemyController::ReLoadAnim() { CrossFade("shoot_stand"); }
void EnemyController::ShootAnim() { CrossFade("shooting"); }

// The agent is stopped first so that the body does not slide along its path while it falls. The
// index comes from the engine's shared random source, so each death uses up one draw; the argument
// must match the number of clips.
void EnemyController::DieAnimation() {
    if (platform::NavAgent* agent = nav.get()) {
        agent->speed = 0;
        agent->setEnabled(false);
    }
    static constexpr const char* kDeaths[] = {"die01", "die02", "die03"};
    CrossFade(kDeaths[engine().random().rangeInt(3)]);
}

// Gives a sniper its pose and facing even before Init; its state is not touched here.
void EnemyController::onStart() {
    if (!IsSniper(*this)) return;
    StandAnim();
    FaceToTarget();
}

// After a win or the player's death the whole machine freezes, timers included, with the state
// kept. One step runs per frame, so a state set by a step gets its own first step in the next
// frame, apart from the direct Patrol call in PatrolOrStand. In None the soldier idles until Init.
void EnemyController::onUpdate() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    const GAME_STATE state = gm->currentGameState;
    if (state == GAME_STATE::WIN || state == GAME_STATE::DEAD) return;
    switch (currentState) {
        case ENEMY_STATE::Patrol: Patrol(); break;
        case ENEMY_STATE::StandToLook: StandToLook(); break;
        case ENEMY_STATE::Reload: Reload(); break;
        case ENEMY_STATE::Shoot: WaitShoot(); break;
        case ENEMY_STATE::None:
        case ENEMY_STATE::Cover:
        case ENEMY_STATE::Die: break;
    }
}

void EnemyController::describe(platform::Fields<EnemyController>& f) {
    // The shared fields have to be loaded from here, as the base class's own describe covers only
    // a plain EnemyBase.
    describeBase(f);
    f.required("nav", &EnemyController::nav);
    f.field("enemyAnimator", &EnemyController::enemyAnimator);
    f.field("nextPatrolTarget", &EnemyController::nextPatrolTarget);
    f.field("numberStandMax", &EnemyController::numberStandMax);
    f.field("reloadBar", &EnemyController::reloadBar);
    f.field("hitColliders", &EnemyController::hitColliders);
    f.field("isGetDamage", &EnemyController::isGetDamage);
}

RIDGELINE_COMPONENT(EnemyController)

}  // namespace game
