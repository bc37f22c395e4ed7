// The text keys the game's code shows (the scenes and templates name their own in `textKey` and
// `...TextKey` fields). Listed together so that the check of the tables reads the same names the
// code does.
#pragma once

#include <array>
#include <string_view>

namespace game::TextKeys {

inline constexpr std::string_view LevelTitle = "level.title";        // {level}
inline constexpr std::string_view GiftHint = "start.gift";           // {coins}
inline constexpr std::string_view ShopPrice = "shop.price";          // {price}
inline constexpr std::string_view ShopOwned = "shop.owned";
inline constexpr std::string_view ShopEquipped = "shop.equipped";
inline constexpr std::string_view ShopEquip = "shop.equip";
inline constexpr std::string_view ShopStats = "shop.stats";          // {damage} a second, {rate} shots a second
inline constexpr std::string_view Percent = "settings.percent";      // {percent}
inline constexpr std::string_view AimDrag = "settings.aim.drag";
inline constexpr std::string_view AimFollow = "settings.aim.follow";
inline constexpr std::string_view Automatic = "settings.automatic";
inline constexpr std::string_view Default = "settings.default";
inline constexpr std::string_view LanguageName = "settings.language.name";  // each table's own name
inline constexpr std::string_view On = "settings.on";
inline constexpr std::string_view Off = "settings.off";
inline constexpr std::string_view VibrationNone = "settings.vibration.none";

inline constexpr std::array kAll{LevelTitle, GiftHint, ShopPrice, ShopOwned, ShopEquipped, ShopEquip, ShopStats,
                                 Percent, AimDrag, AimFollow, Automatic, Default, LanguageName, On, Off,
                                 VibrationNone};

}  // namespace game::TextKeys
