// ProjectileEnemy: the flight, its end, and what a contact with the player does.
#include "game/enemies/ProjectileEnemy.h"

#include "game/flow/GameManager.h"
#include "game/trace/EventBus.h"
#include "game/ui/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

using platform::Vec3;

void ProjectileEnemy::Init(Vec3 _initPos, Vec3 _targetPos) {
    initPos = _initPos;
    transform().setPosition(initPos);
    const Vec3 offset = _targetPos - _initPos;
    const float length = glm::length(offset);
    const Vec3 d = length > kMinDirection ? offset / length : Vec3{0.f};
    targetPos = _targetPos + kOvershoot * d;
    finishTarget = false;
    // A rocket gives the player its flight's time to take cover.
    if (IsRocket() && speed > 0)
        raise(engine(), events::RocketFired{length / speed});
}

void ProjectileEnemy::onUpdate() {
    const Vec3 now = platform::moveTowards(transform().position(), targetPos, speed * engine().time().dt);
    transform().setPosition(now);
    if (glm::distance(now, targetPos) <= kArriveDistance && !finishTarget) {
        finishTarget = true;
        TraceEnd("arrived");
        engine().destroy(object());
    }
}

void ProjectileEnemy::onTriggerContact(platform::Collider& other) {
    if (!other.compareTag("Player")) return;  // scenery and enemies do not stop it
    if (IsRocket())
        Explode();
    else
        HitWithBullet();
}

void ProjectileEnemy::Explode() {
    TraceEnd("exploded");
    DisableOwnCollider();
    explosionEffect->setActive(true);
    if (AudioManager::instance) AudioManager::Play(AudioManager::instance->bombAudio);
    speed = 0;
    // It stands still while its explosion plays; the end of its flight no longer removes it.
    finishTarget = true;
    GameManager* gm = GameManager::instance;
    if (gm) gm->CamShake();
    if (mesh) mesh->setActive(false);
    if (gm) {
        // Full damage out of cover shooting, a fifth in cover, nothing while walking or after the end.
        if (gm->currentGameState == GAME_STATE::SHOOTING)
            gm->AddDamageToPlayer(damage, initPos);
        else if (gm->currentGameState == GAME_STATE::COVER)
            gm->AddDamageToPlayer(kCoverShare * damage, initPos);
    }
    engine().destroy(object(), kExplosionTime);
}

void ProjectileEnemy::HitWithBullet() {
    TraceEnd("hit");
    if (bulleHole) {
        platform::SceneObject* mark =
            engine().instantiate(bulleHole, transform().position(), transform().rotation());
        if (mark) engine().destroy(*mark, kMarkLifetime);
    }
    // Whatever the game state.
    if (GameManager::instance) GameManager::instance->AddDamageToPlayer(damage, initPos);
    // Gone only at the end of the frame: another of the avatar's colliders must not count again.
    DisableOwnCollider();
    engine().destroy(object());
}

void ProjectileEnemy::TraceEnd(const char* why) {
    raise(engine(), events::ProjectileEnd{"enemy", why, transform().position()});
}

void ProjectileEnemy::DisableOwnCollider() {
    for (platform::Collider* c : object().getComponents<platform::Collider>()) c->setEnabled(false);
}

void ProjectileEnemy::describe(platform::Fields<ProjectileEnemy>& f) {
    f.field("speed", &ProjectileEnemy::speed);
    f.field("damage", &ProjectileEnemy::damage);
    f.field("bulleHole", &ProjectileEnemy::bulleHole);
    f.field("explosionEffect", &ProjectileEnemy::explosionEffect);
    f.field("mesh", &ProjectileEnemy::mesh);
}

RIDGELINE_COMPONENT(ProjectileEnemy)

}  // namespace game
