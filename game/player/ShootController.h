// The avatar's on-foot weapon controller. This file holds what the avatar uses of it when a
// level starts; the gun catalogue, loading a gun into the hand and the shots themselves are
// added together with the on-foot guns.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class PlayerReloadBar;

class ShootController : public platform::Component {
public:
    int activeWeapon = 0;                         // weapon id of the gun in the hand
    platform::Ref<PlayerReloadBar> reloadBar;     // the reload ring

    // Called by the avatar at level start: its weapon id on foot, -1 on jeep levels.
    // A negative id does nothing.
    void Init(int weaponID);

    static void describe(platform::Fields<ShootController>& f);
};

}  // namespace game
