// CarHealth: smoke stages by the fraction of health left, and the wreck.
#include "game/enemies/CarHealth.h"

#include "game/enemies/EnemyBase.h"
#include "game/enemies/Kills.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
// Lowers a gun car's health hit by hit and switches its smoke, body and wreck objects to match.
// TakeDamage works down from the total that onStart stores and calls Kill at zero, while Kill can
// also be called directly. Either way dead is set, and later hits are ignored. Objects that are
// not set are skipped.
void setActive(const platform::Ref<platform::SceneObject>& o, bool active) {
    if (o) o->setActive(active);
}
}  // namespace

void CarHealth::onStart() { health_ = totalHealth; }

void CarHealth::TakeDamage(platform::Vec3, platform::Vec3, float damage, platform::Ref<platform::Collider>,
                           platform::Ref<platform::SceneObject>) {
    if (dead) return;
    health_ -= damage;
    TraceHit(carController.get(), damage, health_);
    // Tested in this order on every hit: a hit that jumps past the first stage shows only the second.
    if (health_ > kSecondStage * totalHealth && health_ <= kFirstStage * totalHealth) {
        // With a total of 100 this stage covers health above 30 up to 60; a hit from 65 to 25 goes
        // straight to the second stage.
        setActive(fxDamage1, true);
    } else if (health_ > 0 && health_ <= kSecondStage * totalHealth) {
        setActive(fxDamage1, false);
        setActive(fxDamage2, true);
    } else if (health_ <= 0) {
        Kill();
    }
}

void CarHealth::Kill() {
    // Set before the controller runs, so a hit arriving during its Dead is ignored. A direct Kill
    // leaves health_ as it was, so dead, not health(), tells whether the car is gone.
    dead = true;
    if (carController) carController->Dead();
    setActive(fxDamage1, false);
    setActive(fxDamage2, false);
    setActive(fxDead, true);
    setActive(carMesh, false);
    if (boxCollider)
        for (platform::Collider* collider : boxCollider->getComponents<platform::Collider>())
            collider->setEnabled(false);
    engine().destroy(RootObject(object()), kDestroyDelay);
}

void CarHealth::describe(platform::Fields<CarHealth>& f) {
    f.field("totalHealth", &CarHealth::totalHealth);
    f.field("fxDamage1", &CarHealth::fxDamage1);
    f.field("fxDamage2", &CarHealth::fxDamage2);
    f.field("fxDead", &CarHealth::fxDead);
    f.field("carMesh", &CarHealth::carMesh);
    f.field("boxCollider", &CarHealth::boxCollider);
    f.field("carController", &CarHealth::carController);
    f.op("Kill", &CarHealth::Kill);
}

RIDGELINE_COMPONENT(CarHealth)

}  // namespace game
