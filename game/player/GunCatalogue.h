// The on-foot guns the game knows, by weapon id: what the avatar arms, the weapon bar shows and
// the shop offers all come from here.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class WeaponPlayer;

class GunCatalogue : public platform::Component {
public:
    std::vector<platform::Ref<WeaponPlayer>> guns;  // index = weapon id
    float originalShotDecay = 0.5f;                 // what a gun's shot countdown resets to

    // Whether a weapon id names a gun here (saved ids and shop offers may not).
    bool Has(int id) const { return Gun(id) != nullptr; }
    // The gun with this id, or nullptr.
    WeaponPlayer* Gun(int id) const;
    int size() const { return static_cast<int>(guns.size()); }
    // How many shots a second a held finger fires with this gun: the countdown runs from its
    // reset value down to the firing mark at the gun's rate. 0 when the countdown has no span.
    float ShotsPerSecond(const WeaponPlayer& gun) const;

    static void describe(platform::Fields<GunCatalogue>& f);
};

}  // namespace game
