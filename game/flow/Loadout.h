// The loadout as the settings store keeps it, read the same way by the shop and the weapon bar.
#pragma once

#include <vector>

namespace platform {
class SettingsStore;
}

namespace game {

// Guns a player carries into a level: "Slot0" to "Slot3".
inline constexpr int kLoadoutSize = 4;

// The loadout's weapon ids in slot order: "Slot0" always (the starting gun), then each filled key
// of "Slot1" to "Slot3" (a 0 is an empty slot).
std::vector<int> StoredLoadout(const platform::SettingsStore& store);

}  // namespace game
