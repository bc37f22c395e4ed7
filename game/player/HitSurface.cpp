// HitSurface: the nearest one up the hit object's parents names the mark.
#include "game/player/HitSurface.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace game {

platform::TemplateRef HitSurface::MarkFor(const platform::Collider& hit) {
    const HitSurface* s = hit.object().getComponentInParent<HitSurface>();
    return s ? s->mark : platform::TemplateRef{};
}

RIDGELINE_COMPONENT(HitSurface)

}  // namespace game
