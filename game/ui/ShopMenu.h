// The shop screen: a row of gun offers, each with its mark (price, owned or equipped) and what the
// gun does, a buy button and an equip button that swap places, the price of the selected offer,
// the coin balance, the loadout count ("2/4") and the tip that flashes when the coins fall short. Every decision goes to the settings store at once: coins,
// "Gun" + id, "GunEquip" + id, and the loadout in "Slot0" to "Slot3".
#pragma once

#include <string>
#include <vector>

#include "game/flow/Loadout.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"
#include "platform/ui/Label.h"

namespace game {

class GunCatalogue;
class ShopItem;

class ShopMenu : public platform::Component {
public:
    // A first balance for a player who has none (and for one who spent down to exactly 0).
    static constexpr int kStartingCoins = 1000;
    static constexpr float kTipSeconds = 0.5f;
    // The positions in the offer row a button can name with SelectGun.
    static constexpr int kOfferPlaces = 8;

    platform::Ref<platform::SceneObject> equipBtn;   // its label is equipText
    platform::Ref<platform::SceneObject> unlockBtn;  // the buy button
    std::vector<platform::Ref<ShopItem>> itemList;   // screen order; position 0 is the starting gun
    platform::Ref<GunCatalogue> catalogue;           // the guns the offers name, with their pictures
    int currentGunIndex = 0;                         // position in itemList of the selected offer
    std::vector<int> gunSlotData;                    // run time: the loadout's weapon ids in slot order
    platform::Ref<platform::Label> priceText;
    platform::Ref<platform::Label> coinText;
    platform::Ref<platform::Label> equipText;        // equipped or equip
    platform::Ref<platform::Label> slotText;         // count + "/4"
    platform::Ref<platform::Label> tipsText;         // not enough coins; only enabled and disabled here
    platform::Color priceMarkColor{1.0f, 0.82f, 0.35f, 1};  // an offer's mark while it has a price
    platform::Color ownedMarkColor{0.49f, 0.88f, 0.54f, 1}; // and once the gun is owned

    void SelectGun(int index);
    void UnlockGun();
    void EquipGun();
    // Equips without the starting-gun guard and without saving; the next EquipGun saves.
    void ForceEquip();
    void TipsTextDeenabled();
    void UpdateCoinText();
    void UpdateGunSlotText();
    int CheckRemainSlotGun() const;
    void LoadSupply();
    void LoadSlotData();
    void SaveSlot();
    void LoadShopUI();

    // Set-up: the first time the shop is active in a scene.
    void onCreate() override;

    static void describe(platform::Fields<ShopMenu>& f);

    // An offer's mark: its price in coins, owned or equipped.
    void ShowMark(platform::Label& label, int position) const;
    // The offer's figures, damage a second and shots a second ("秒伤 120 · 射速 5/秒").
    static void ShowStatsLine(platform::Label& label, float damagePerSecond, float shotsPerSecond);

private:
    ShopItem* OfferAt(int position) const;
    ShopItem* Selected() const { return OfferAt(currentGunIndex); }
    void ShowEquipButton(std::string_view textKey);
    void SetEquipText(std::string_view textKey);
    // The starting gun counts as owned and equipped, whatever its keys hold.
    bool Owns(int position) const;
    bool HasEquipped(int position) const;
    void ShowMarks();
    // A "shop" trace event with what the screen shows after `what`.
    void TraceShop(const char* what) const;
};

}  // namespace game
