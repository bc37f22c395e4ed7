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
// The settings screen's choices; 0 is always "not chosen".
// Sound volume in percent plus one (1 silent, 101 full; 0 not chosen: full).
inline constexpr std::string_view SoundVolume = "SoundVolume";
// The 3D view's render scale: 1 the automatic choice, 25 to 100 that percent (0 not chosen: the
// command line's `--render-scale`, the web page's automatic choice).
inline constexpr std::string_view RenderQuality = "RenderQuality";
// A short vibration when the avatar is hit, where the device has one: 1 on, 2 off (0 not chosen: on).
inline constexpr std::string_view Vibration = "Vibration";
// The language of the texts: 1 Chinese, 2 English (0 not chosen: Chinese; `--lang` comes first).
inline constexpr std::string_view Language = "Language";

// 1 once shop item i is bought.
inline std::string Gun(int i) { return "Gun" + std::to_string(i); }
// 1 while shop item i is equipped.
inline std::string GunEquip(int i) { return "GunEquip" + std::to_string(i); }
// Shop item index of the gun in loadout slot k (0 to 3; "Slot4" is only ever read).
inline std::string Slot(int k) { return "Slot" + std::to_string(k); }

}  // namespace game::SaveKeys
