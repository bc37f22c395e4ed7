// A shot sets the switch off once.
#include "game/enemies/ShotSwitch.h"

#include "game/enemies/BlastSites.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace game {

void ShotSwitch::onCreate() { engine().service<BlastSites>().add(*this); }

void ShotSwitch::HitCallback(const DamageInfo&) {
    if (used_) return;
    // Set before anything else runs, so a hit that one of the actions sends back here returns at
    // once.
    used_ = true;
    for (const auto& o : hideWhenUsed)
        if (o) o->setActive(false);
    // Showing comes after hiding, so an object in both lists ends up active.
    for (const auto& o : showWhenUsed)
        if (o) o->setActive(true);
    for (const auto& action : actions) action();
}

void ShotSwitch::describe(platform::Fields<ShotSwitch>& f) {
    f.field("actions", &ShotSwitch::actions);
    f.field("hideWhenUsed", &ShotSwitch::hideWhenUsed);
    f.field("showWhenUsed", &ShotSwitch::showWhenUsed);
}

RIDGELINE_COMPONENT(ShotSwitch)

}  // namespace game
