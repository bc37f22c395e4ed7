// Direct kills of blasts and kill zones.
#include "game/enemies/Kills.h"

#include "game/enemies/CarHealth.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyHealth.h"
#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

// Climbs until a transform has no parent; an object without a parent is its own root.
platform::SceneObject& RootObject(platform::SceneObject& o) {
    platform::Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return t->object();
}

EnemyHealth* LivingSoldierOf(const platform::Collider& collider) {
    // Only the root is asked, so a collider on any limb leads to the same health, and a health
    // placed lower in the hierarchy is not found.
    EnemyHealth* health = RootObject(collider.object()).getComponent<EnemyHealth>();
    return health && !health->dead ? health : nullptr;
}

void ExplosionKillBy(EnemyHealth& health, const char* cause) {
    // A health without a controller is still killed, just with no cause noted.
    if (EnemyBase* enemy = health.enemyController.get()) enemy->deathCause = cause;
    health.ExplosionKill();
}

int TraceIdOf(EnemyHealth& health) {
    EnemyBase* enemy = health.enemyController.get();
    return enemy ? enemy->TraceId() : 0;
}

void KillCarBy(CarHealth& health, const char* cause) {
    if (EnemyBase* car = health.carController.get()) car->deathCause = cause;
    health.Kill();
}

void KillSoldiers(platform::Component& source, platform::Vec3 centre, std::optional<platform::Vec3> effectAt,
                  const std::vector<platform::Collider*>& found) {
    events::Explosion blast{&source.object(), centre, effectAt, {}};
    for (platform::Collider* collider : found) {
        // A soldier with three colliders in the list comes up three times. The dead test is made
        // afresh for each, so listing the soldier once depends on the first kill having set dead.
        EnemyHealth* soldier = LivingSoldierOf(*collider);
        if (!soldier) continue;  // scenery, the player, explosives, cars, the already dead
        blast.victims.push_back(TraceIdOf(*soldier));
        ExplosionKillBy(*soldier, "blast");
    }
    // Raised after the loop so that it carries the full victim list, and raised even when that
    // list is empty.
    raise(source.engine(), blast);
}

}  // namespace game
