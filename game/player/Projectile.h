// The visible bullet of a player's shot: flies straight from the muzzle to the hit point that
// the shot's rays already decided, leaves a short-lived mark there and removes itself. It deals
// no damage and tests no collisions.
#pragma once

#include "platform/core/Fields.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {
class Collider;
}

namespace game {

class Projectile : public platform::Component {
public:
    // Within this distance of its target the bullet has arrived.
    static constexpr float kArriveDistance = 0.05f;
    // How far off the surface the mark sits, so it does not flicker into it.
    static constexpr float kMarkLift = 0.01f;
    static constexpr float kMarkLifetime = 2.0f;

    float speed = 0;                  // world units per second, set on the template
    platform::TemplateRef bulleHole;  // the mark left on the surface; may be empty
    platform::Vec3 initPos{0, 0, 0};
    platform::Vec3 targetPos{0, 0, 0};
    platform::Vec3 normalPos{0, 0, 0};
    bool finishTarget = false;

    // Called by the shooter right after it made and turned the copy.
    void Init(platform::Vec3 _initPos, platform::Vec3 _targetPos, platform::Vec3 _normalPos);
    // The shot reached this collider: its HitSurface's mark, if it has one, replaces the bullet's.
    void ArriveOn(const platform::Collider& surface);
    void PlaceBulletHole();

    void onUpdate() override;

    // Shared with the kinds derived from it.
    template <class T>
    static void describeProjectile(platform::Fields<T>& f) {
        f.field("speed", &Projectile::speed);
        f.field("bulleHole", &Projectile::bulleHole);
    }
    static void describe(platform::Fields<Projectile>& f) { describeProjectile(f); }
};

}  // namespace game
