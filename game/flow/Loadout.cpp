// Reading the loadout keys.
#include "game/flow/Loadout.h"

#include "game/flow/SaveKeys.h"
#include "platform/store/SettingsStore.h"

namespace game {

std::vector<int> StoredLoadout(const platform::SettingsStore& store) {
    // Slot 0 goes in untested, so a stored 0 there still counts as an id: slots 0, 3, 0, 5 give
    // {0, 3, 5}.
    std::vector<int> loadout{store.get(SaveKeys::Slot(0))};
    for (int k = 1; k < kLoadoutSize; ++k)
        if (const int id = store.get(SaveKeys::Slot(k)); id != 0) loadout.push_back(id);
    return loadout;
}

}  // namespace game
