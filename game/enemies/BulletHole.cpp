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

// Cars are not touched by this blast. The first collider in reach names the log line.
void BulletHole::StartBoom() {
    const platform::Vec3 centre = transform().position();
    const auto found = engine().service<platform::PhysicsWorld>().overlapSphere(centre, kBlastRadius, destroyMask);
    if (!found.empty()) engine().log().line("BOMB " + found.front()->object().name());
    GoOff(*this, bombTemplate, centre, centre, found);
    if (liveLook) liveLook->setActive(false);
    if (spentLook) spentLook->setActive(true);
}

void BulletHole::describe(platform::Fields<BulletHole>& f) {
    f.field("destroyMask", &BulletHole::destroyMask);
    f.field("bombTemplate", &BulletHole::bombTemplate);
    f.field("liveLook", &BulletHole::liveLook);
    f.field("spentLook", &BulletHole::spentLook);
    f.op("StartBoom", &BulletHole::StartBoom);
}

RIDGELINE_COMPONENT(BulletHole)

}  // namespace game
