// WeaponEnemy: the marker an enemy's gun object carries beside its EnemyWeapon; its HideFx is
// kept for the gun's layout and changes nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class WeaponEnemy : public platform::Component {
public:
    void HideFx();

    static void describe(platform::Fields<WeaponEnemy>& f) { f.op("HideFx", &WeaponEnemy::HideFx); }
};

}  // namespace game
