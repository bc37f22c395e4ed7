// A shot sets the switch off once.
#include "game/enemies/ShotSwitch.h"

#include "platform/core/SceneObject.h"

namespace game {

// On the first hit, whatever its damage, hides an optional object and runs the actions in order.
void ShotSwitch::HitCallback(const DamageInfo&) {
    if (used_) return;
    // Set before the actions run, so a hit they cause cannot run them again.
    used_ = true;
    if (hideWhenUsed) hideWhenUsed->setActive(false);
    for (const auto& action : actions) action();
}

void ShotSwitch::describe(platform::Fields<ShotSwitch>& f) {
    f.field("actions", &ShotSwitch::actions);
    f.field("hideWhenUsed", &ShotSwitch::hideWhenUsed);
}

RIDGELINE_COMPONENT(ShotSwitch)

}  // namespace game
