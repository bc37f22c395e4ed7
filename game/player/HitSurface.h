// HitSurface: what a shot's arrival shows on an object (a person's red spray, a vehicle's sparks
// and smoke) in place of the bullet's own mark. It counts for the object and everything under it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {
class Collider;
}

namespace game {

class HitSurface : public platform::Component {
public:
    platform::TemplateRef mark;  // placed where the shot arrives, turned out of the surface

    // The mark of the nearest HitSurface at or above the collider's object; empty when there is none.
    static platform::TemplateRef MarkFor(const platform::Collider& hit);

    static void describe(platform::Fields<HitSurface>& f) { f.field("mark", &HitSurface::mark); }
};

}  // namespace game
