// The kill zone's contact kill and its blast.
#include "game/enemies/BulletHole.h"

#include "game/enemies/CarHealth.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/Kills.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

void BulletHole::onTriggerContact(platform::Collider& other) {
    if (!other.compareTag("Enemy")) return;
    if (EnemyHealth* soldier = LivingSoldierOf(other)) ExplosionKillBy(*soldier, "kill_zone");
    CarHealth* car = other.object().getComponent<CarHealth>();
    if (car && !car->dead) KillCarBy(*car, "kill_zone");
}

// Cars are not touched by this blast; with nothing in reach nothing at all happens. The first
// collider in reach names the log line.
void BulletHole::StartBoom() {
    const platform::Vec3 centre = transform().position();
    const auto found = engine().service<platform::PhysicsWorld>().overlapSphere(centre, kBlastRadius, destroyMask);
    if (found.empty()) return;
    engine().log().line("BOMB " + found.front()->object().name());
    KillSoldiers(*this, centre, std::nullopt, found);
}

void BulletHole::describe(platform::Fields<BulletHole>& f) {
    f.field("destroyMask", &BulletHole::destroyMask);
    f.op("StartBoom", &BulletHole::StartBoom);
}

RIDGELINE_COMPONENT(BulletHole)

}  // namespace game
