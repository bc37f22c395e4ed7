// The player's visible bullet: straight flight, arrival once, the mark at the hit point.
#include "game/player/Projectile.h"

#include "game/player/HitSurface.h"
#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace game {

using platform::Vec3;

// Leaves bulleHole alone, so the template's mark stays in force unless ArriveOn replaces it
// afterwards.
void Projectile::Init(Vec3 _initPos, Vec3 _targetPos, Vec3 _normalPos) {
    initPos = _initPos;
    targetPos = _targetPos;
    normalPos = _normalPos;
    transform().setPosition(initPos);
    finishTarget = false;
}

void Projectile::ArriveOn(const platform::Collider& surface) {
    if (platform::TemplateRef mark = HitSurface::MarkFor(surface)) bulleHole = std::move(mark);
}

void Projectile::onUpdate() {
    // Scaling by frame time keeps the flight speed independent of the frame rate: at speed 50 a
    // frame of 0.02 s moves the bullet by up to 1 unit.
    const float step = speed * engine().time().dt;
    const Vec3 now = platform::moveTowards(transform().position(), targetPos, step);
    transform().setPosition(now);
    if (glm::distance(now, targetPos) > kArriveDistance || finishTarget) return;
    // Set before the event and the mark, so a further update of this bullet cannot report or mark
    // the hit again.
    finishTarget = true;
    raise(engine(), events::ProjectileEnd{"player", "arrived", now});
    if (bulleHole) PlaceBulletHole();
    engine().destroy(object());
}

void Projectile::PlaceBulletHole() {
    // The mark's backward axis points out of the surface.
    const platform::Quat rotation = platform::fromToRotation(Vec3{0, 0, -1}, normalPos);
    // The mark is placed from targetPos, not from the bullet, which may still be up to
    // kArriveDistance short of the surface.
    platform::SceneObject* mark = engine().instantiate(bulleHole, targetPos + normalPos * kMarkLift, rotation);
    if (mark) engine().destroy(*mark, kMarkLifetime);
}

RIDGELINE_COMPONENT(Projectile)

}  // namespace game
