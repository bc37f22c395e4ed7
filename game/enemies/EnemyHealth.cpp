// EnemyHealth: the soldier's hits, its death by shots or by blast, and the bar turned with the view.
#include "game/enemies/EnemyHealth.h"

#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/ViewYaw.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

namespace game {

void EnemyHealth::InitHP() {
    dead = false;
    health_ = totalHealth;
}

void EnemyHealth::TakeDamage(platform::Vec3, platform::Vec3, float damage, platform::Ref<platform::Collider>,
                             platform::Ref<platform::SceneObject>) {
    if (dead) return;  // hits on a dead soldier change nothing
    if (enemyHealthBar) enemyHealthBar->setActive(true);
    if (enemyReloadBar) enemyReloadBar->setActive(false);
    health_ -= damage;
    TraceHit(enemyController.get(), damage, health_);
    MarkDamaged();
    // A soldier without full health set shows an empty bar rather than a division by zero.
    if (lifeBar) lifeBar->setFillAmount(totalHealth > 0 ? health_ / totalHealth : 0.f);
    if (health_ <= 0) {
        Kill();
    } else if (const auto* soldier = dynamic_cast<EnemyController*>(enemyController.get());
               soldier && soldier->enemyAnimator) {
        soldier->enemyAnimator->Flinch();
    }
}

void EnemyHealth::Kill() {
    dead = true;
    HideBars();
    if (enemyController) enemyController->Dead();
    engine().destroy(object(), kDestroyDelay);
}

void EnemyHealth::ExplosionKill() {
    dead = true;
    health_ = 0;
    HideBars();
    if (enemyController) enemyController->Dead();
    engine().destroy(object(), kDestroyDelay);
}

void EnemyHealth::HideBars() {
    if (enemyHealthBar) enemyHealthBar->setActive(false);
    if (enemyReloadBar) enemyReloadBar->setActive(false);
}

// A soldier that has been hit keeps its reload ring hidden from then on.
void EnemyHealth::MarkDamaged() {
    if (auto* soldier = dynamic_cast<EnemyController*>(enemyController.get())) soldier->isGetDamage = true;
}

// Also while the bar is hidden and after death, until the soldier is gone.
void EnemyHealth::onUpdate() {
    if (enemyHealthBar) FaceViewYaw(enemyHealthBar->transform());
}

void EnemyHealth::describe(platform::Fields<EnemyHealth>& f) {
    f.field("totalHealth", &EnemyHealth::totalHealth);
    f.field("enemyController", &EnemyHealth::enemyController);
    f.field("enemyHealthBar", &EnemyHealth::enemyHealthBar);
    f.field("enemyReloadBar", &EnemyHealth::enemyReloadBar);
    f.field("lifeBar", &EnemyHealth::lifeBar);
    f.op("InitHP", &EnemyHealth::InitHP);
    f.op("Kill", &EnemyHealth::Kill);
    f.op("ExplosionKill", &EnemyHealth::ExplosionKill);
}

RIDGELINE_COMPONENT(EnemyHealth)

}  // namespace game
