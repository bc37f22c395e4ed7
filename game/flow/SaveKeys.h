// The keys of the settings store: everything the game remembers between runs. Keys built from a
// number append its decimal text with no separator ("Gun3", "Slot0").
#pragma once

#include <string>
#include <string_view>

namespace game::SaveKeys {

inline constexpr std::string_view CurrentLevel = "CurrentLevel";  // level to play next, from 1
inline constexpr std::string_view Coin = "Coin";                  // coin balance
inline constexpr std::string_view Hat = "Hat";                    // helmet owned at level start
inline constexpr std::string_view Shield = "Shield";              // shield owned at level start
inline constexpr std::string_view Guide = "Guide";                // 1 once the guide was shown
// How a drag aims: 0 not chosen (the mouse aims directly, a touch turns at the fixed rate),
// 1 at the fixed rate, 2 directly (the view turns with the finger's movement).
inline constexpr std::string_view AimMode = "AimMode";
// Direct aim's sensitivity in percent (0 not chosen: 100).
inline constexpr std::string_view AimSensitivity = "AimSensitivity";

// 1 once shop item i is bought.
inline std::string Gun(int i) { return "Gun" + std::to_string(i); }
// 1 while shop item i is equipped.
inline std::string GunEquip(int i) { return "GunEquip" + std::to_string(i); }
// Shop item index of the gun in loadout slot k (0 to 3; "Slot4" is only ever read).
inline std::string Slot(int k) { return "Slot" + std::to_string(k); }

}  // namespace game::SaveKeys
