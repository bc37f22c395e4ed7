// What the player carries into a segment: the weapon bar's gun ids and the helmet and shield
// flags, loaded from the settings store whenever the supply panel closes.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class SupplyManager : public platform::Component {
public:
    std::vector<int> slot = std::vector<int>(4, 0);  // sized in the scene; four are used
    int hasShied = 0;
    int hasHat = 0;

    void LoadSupply();
    // In memory only; the next LoadSupply replaces it all.
    void UnlockAll();

    static void describe(platform::Fields<SupplyManager>& f);
};

}  // namespace game
