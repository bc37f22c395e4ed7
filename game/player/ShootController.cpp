// The on-foot weapon controller, as far as the avatar's level start uses it.
#include "game/player/ShootController.h"

#include "game/player/PlayerReloadBar.h"

namespace game {

void ShootController::Init(int weaponID) {
    if (weaponID < 0) return;
    activeWeapon = weaponID;
}

void ShootController::describe(platform::Fields<ShootController>& f) {
    f.field("activeWeapon", &ShootController::activeWeapon);
    f.field("reloadBar", &ShootController::reloadBar);
}

RIDGELINE_COMPONENT(ShootController)

}  // namespace game
