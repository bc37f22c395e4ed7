// Loads the weapon bar's gun ids and the supply flags from the settings store.
#include "game/ui/SupplyManager.h"

#include "game/flow/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace game {

// Fills the weapon ids and both supply flags, either from the settings store or with fixed values.
// Both methods overwrite the same fields, so the later call wins.
void SupplyManager::LoadSupply() {
    const platform::SettingsStore& store = engine().store();
    // The scene may give a shorter list; growing it keeps the indexing below in range. A longer
    // list keeps its extra entries.
    if (slot.size() < 4) slot.resize(4, 0);
    for (int k = 0; k < 4; ++k) slot[static_cast<std::size_t>(k)] = store.get(SaveKeys::Slot(k + 1));
    hasShied = store.get(SaveKeys::Shield);
    hasHat = store.get(SaveKeys::Hat);
}

void SupplyManager::UnlockAll() {
    if (slot.size() < 4) slot.resize(4, 0);
    // Position and id match here: slot[2] gets id 2.
    for (int k = 0; k < 4; ++k) slot[static_cast<std::size_t>(k)] = k;
    hasShied = 1;
    hasHat = 1;
}

void SupplyManager::describe(platform::Fields<SupplyManager>& f) {
    f.field("slot", &SupplyManager::slot);
    f.field("hasShied", &SupplyManager::hasShied);
    f.field("hasHat", &SupplyManager::hasHat);
    f.op("LoadSupply", &SupplyManager::LoadSupply);
    f.op("UnlockAll", &SupplyManager::UnlockAll);
}

RIDGELINE_COMPONENT(SupplyManager)

}  // namespace game
