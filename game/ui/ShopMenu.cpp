// The shop screen's set-up, offers, buying and loadout.
#include "game/ui/ShopMenu.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "game/flow/SaveKeys.h"
#include "game/player/GunCatalogue.h"
#include "game/player/WeaponPlayer.h"
#include "game/trace/EventBus.h"
#include "game/ui/ShopItem.h"
#include "game/ui/TextKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Texts.h"

namespace game {

namespace {

void SetShown(const platform::Ref<platform::SceneObject>& o, bool show) {
    if (o) o->setActive(show);
}

void SetText(const platform::Ref<platform::Label>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

void ShopMenu::onCreate() {
    engine().store().update([](platform::StoreTransaction& tx) {
        if (tx.get(SaveKeys::Coin) == 0) tx.set(SaveKeys::Coin, kStartingCoins);
    });
    currentGunIndex = 0;
    LoadSupply();
    LoadShopUI();
    UpdateCoinText();
    SelectGun(0);
    UpdateGunSlotText();
    TraceShop("open");
}

ShopItem* ShopMenu::OfferAt(int position) const {
    if (position < 0 || position >= static_cast<int>(itemList.size())) return nullptr;
    return itemList[static_cast<std::size_t>(position)].get();
}

bool ShopMenu::Owns(int position) const {
    const ShopItem* offer = OfferAt(position);
    return position == 0 || (offer && offer->Unlock() == 1);
}

bool ShopMenu::HasEquipped(int position) const {
    const ShopItem* offer = OfferAt(position);
    return position == 0 || (offer && offer->Equip() != 0);
}

void ShopMenu::ShowMark(platform::Label& label, int position) const {
    const ShopItem* offer = OfferAt(position);
    const platform::Texts& texts = engine().service<platform::Texts>();
    if (!offer)
        texts.show(label, {});
    else if (!Owns(position))
        texts.show(label, TextKeys::ShopPrice, {{"price", std::to_string(offer->price)}});
    else
        texts.show(label, HasEquipped(position) ? TextKeys::ShopEquipped : TextKeys::ShopOwned);
}

void ShopMenu::ShowMarks() {
    for (std::size_t i = 0; i < itemList.size(); ++i)
        if (const ShopItem* offer = itemList[i].get(); offer && offer->markText) {
            ShowMark(*offer->markText, static_cast<int>(i));
            offer->markText->color = Owns(static_cast<int>(i)) ? ownedMarkColor : priceMarkColor;
        }
}

void ShopMenu::ShowStatsLine(platform::Label& label, float damagePerSecond, float shotsPerSecond) {
    // Whole shots a second show without a fraction; the others with one digit.
    const float tenths = std::round(shotsPerSecond * 10);
    char rate[32];
    if (std::fmod(tenths, 10.0f) == 0)
        std::snprintf(rate, sizeof rate, "%d", static_cast<int>(tenths / 10));
    else
        std::snprintf(rate, sizeof rate, "%.1f", static_cast<double>(tenths / 10));
    label.engine().service<platform::Texts>().show(
        label, TextKeys::ShopStats, {{"damage", std::to_string(std::lround(damagePerSecond))}, {"rate", rate}});
}

void ShopMenu::SetEquipText(std::string_view textKey) {
    if (equipText) engine().service<platform::Texts>().show(*equipText, textKey);
}

void ShopMenu::ShowEquipButton(std::string_view textKey) {
    SetShown(unlockBtn, false);
    SetShown(equipBtn, true);
    SetEquipText(textKey);
}

void ShopMenu::SelectGun(int index) {
    const ShopItem* offer = OfferAt(index);
    if (!offer || !offer->object().activeSelf()) {
        // Only a button of a broken scene can ask for this; the selection stays.
        engine().log().line("ShopMenu: SelectGun(" + std::to_string(index) + ") names no offer on the screen");
        return;
    }
    for (const auto& item : itemList)
        if (item) SetShown(item->selectObject, false);
    currentGunIndex = index;
    SetShown(offer->selectObject, true);
    if (Owns(index)) {
        ShowEquipButton(HasEquipped(index) ? TextKeys::ShopEquipped : TextKeys::ShopEquip);
    } else {
        SetShown(unlockBtn, true);
        SetShown(equipBtn, false);
        SetText(priceText, std::to_string(offer->price));
    }
    ShowMarks();
    TraceShop("select");
}

// The price off the balance and the gun owned are saved together or not at all. Ownership is
// read in the same save: another game on the same data may have bought the gun since the buy
// button showed, and its price is not taken twice.
void ShopMenu::UnlockGun() {
    ShopItem* offer = Selected();
    if (!offer) return;
    const int p = offer->price;
    bool paid = false, owned = false;
    const bool saved = engine().store().update([&](platform::StoreTransaction& tx) {
        owned = tx.get(SaveKeys::Gun(offer->index)) == 1;
        const int c = tx.get(SaveKeys::Coin);
        if (owned || c < p) return;
        // A balance exactly equal to the price is enough and leaves 0.
        // The store's add holds the balance at the 32-bit limits; only INT_MIN has no negation.
        tx.add(SaveKeys::Coin, -std::max(p, -INT_MAX));
        offer->SetUnlock(tx, 1);
        paid = true;
    });
    // A purchase that could not be saved did not happen: the offer shows as it was.
    if (owned || !saved) {
        UpdateCoinText();
        SelectGun(currentGunIndex);
        return;
    }
    if (!paid) {
        if (tipsText) tipsText->setEnabled(true);
        // Each failed press schedules its own call; the first one due hides the tip.
        invoke("TipsTextDeenabled", kTipSeconds);
        TraceShop("short");
        return;
    }
    UpdateCoinText();
    // Buying does not equip.
    ShowEquipButton(offer->Equip() != 0 ? TextKeys::ShopEquipped : TextKeys::ShopEquip);
    ShowMarks();
    TraceShop("buy");
}

void ShopMenu::EquipGun() {
    ShopItem* offer = Selected();
    if (!offer) return;
    if (currentGunIndex == 0 && gunSlotData.size() < kLoadoutSize) return;
    SetShown(unlockBtn, false);
    SetShown(equipBtn, true);
    if (offer->Equip() != 0) {
        offer->SetEquip(0);
        SetEquipText(TextKeys::ShopEquip);
        // The last filled key goes to 0 first, so the key past the shorter loadout holds 0.
        engine().store().set(SaveKeys::Slot(static_cast<int>(gunSlotData.size()) - 1), 0);
        const auto at = std::find(gunSlotData.begin(), gunSlotData.end(), offer->index);
        if (at != gunSlotData.end()) gunSlotData.erase(at);
    } else if (CheckRemainSlotGun() >= 1) {
        offer->SetEquip(1);
        SetEquipText(TextKeys::ShopEquipped);
        gunSlotData.push_back(offer->index);
    }
    UpdateGunSlotText();
    SaveSlot();
    ShowMarks();
    TraceShop("equip");
}

void ShopMenu::ForceEquip() {
    ShopItem* offer = Selected();
    if (!offer) return;
    SetShown(unlockBtn, false);
    SetShown(equipBtn, true);
    if (offer->Equip() != 0) {
        offer->SetEquip(1);
        SetEquipText(TextKeys::ShopEquipped);
    } else if (CheckRemainSlotGun() > 0) {
        offer->SetEquip(1);
        SetEquipText(TextKeys::ShopEquipped);
        gunSlotData.push_back(offer->index);
    }
    UpdateGunSlotText();
    ShowMarks();
    TraceShop("force_equip");
}

void ShopMenu::TipsTextDeenabled() {
    if (tipsText) tipsText->setEnabled(false);
    TraceShop("tip_hidden");
}

void ShopMenu::UpdateCoinText() { SetText(coinText, std::to_string(engine().store().get(SaveKeys::Coin))); }

void ShopMenu::UpdateGunSlotText() {
    SetText(slotText, std::to_string(kLoadoutSize - CheckRemainSlotGun()) + "/" + std::to_string(kLoadoutSize));
}

int ShopMenu::CheckRemainSlotGun() const { return kLoadoutSize - static_cast<int>(gunSlotData.size()); }

void ShopMenu::LoadSupply() { LoadSlotData(); }

void ShopMenu::LoadSlotData() { gunSlotData = StoredLoadout(engine().store()); }

// Keys past the loadout keep what they hold.
void ShopMenu::SaveSlot() {
    platform::SettingsStore& store = engine().store();
    for (std::size_t k = 0; k < gunSlotData.size(); ++k) store.set(SaveKeys::Slot(static_cast<int>(k)), gunSlotData[k]);
}

// Each offer shows its catalogue gun's picture, figures and line. An offer that names no catalogue gun (a broken
// scene) is taken off the screen, so that no press can store an id the weapon bar cannot arm.
void ShopMenu::LoadShopUI() {
    for (std::size_t i = 0; i < itemList.size(); ++i) {
        ShopItem* offer = itemList[i].get();
        if (!offer) continue;
        const WeaponPlayer* gun = catalogue->Gun(offer->index);
        if (!gun) {
            engine().log().line("ShopMenu: offer " + std::to_string(i) + " names gun " + std::to_string(offer->index) +
                                ", which is not in the catalogue of " + std::to_string(catalogue->size()) +
                                "; it is not offered");
            offer->object().setActive(false);
            continue;
        }
        const float rate = catalogue->ShotsPerSecond(*gun);
        if (offer->statsText) ShowStatsLine(*offer->statsText, gun->damage * rate, rate);
        if (offer->descriptionText)
            engine().service<platform::Texts>().show(*offer->descriptionText, gun->descriptionTextKey);
        if (offer->icon) offer->icon->sprite = gun->weaponIcon;
    }
}

void ShopMenu::TraceShop(const char* what) const {
    const ShopItem* offer = Selected();
    const bool buying = unlockBtn && unlockBtn->activeSelf();
    const auto text = [](const platform::Ref<platform::Label>& label) {
        return label ? std::string_view(label->text) : std::string_view();
    };
    raise(engine(), events::Shop{.what = what,
                                 .offer = currentGunIndex,
                                 .gun = offer ? offer->index : -1,
                                 .coins = text(coinText),
                                 .slots = text(slotText),
                                 .buying = buying,
                                 .label = buying ? text(priceText) : text(equipText),
                                 .mark = offer ? text(offer->markText) : std::string_view(),
                                 .tip = tipsText && tipsText->enabled()});
}

void ShopMenu::describe(platform::Fields<ShopMenu>& f) {
    f.required("equipBtn", &ShopMenu::equipBtn);
    f.field("unlockBtn", &ShopMenu::unlockBtn);
    f.required("itemList", &ShopMenu::itemList);
    f.required("catalogue", &ShopMenu::catalogue);
    f.field("currentGunIndex", &ShopMenu::currentGunIndex);
    f.field("priceText", &ShopMenu::priceText);
    f.required("coinText", &ShopMenu::coinText);
    f.field("equipText", &ShopMenu::equipText);
    f.field("slotText", &ShopMenu::slotText);
    f.field("tipsText", &ShopMenu::tipsText);
    f.field("priceMarkColor", &ShopMenu::priceMarkColor);
    f.field("ownedMarkColor", &ShopMenu::ownedMarkColor);
    f.op("SelectGun", &ShopMenu::SelectGun, 0, kOfferPlaces - 1);
    f.op("UnlockGun", &ShopMenu::UnlockGun);
    f.op("EquipGun", &ShopMenu::EquipGun);
    f.op("ForceEquip", &ShopMenu::ForceEquip);
    f.op("TipsTextDeenabled", &ShopMenu::TipsTextDeenabled);
}

RIDGELINE_COMPONENT(ShopMenu)

}  // namespace game
