// A gun offer's stored ownership and loadout mark.
#include "game/ui/ShopItem.h"

#include "game/flow/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace game {

// The accessors go to the store on every call, under keys built from index, so index must be set
// before any of them is used.
int ShopItem::Unlock() const { return engine().store().get(SaveKeys::Gun(index)); }

// Writes through the caller's transaction, which lets ShopMenu::UnlockGun save ownership together
// with the coins it takes off.
void ShopItem::SetUnlock(platform::StoreTransaction& tx, int value) const { tx.set(SaveKeys::Gun(index), value); }

int ShopItem::Equip() const { return engine().store().get(SaveKeys::GunEquip(index)); }

// Unlike SetUnlock, this writes straight to the store, outside any transaction.
void ShopItem::SetEquip(int value) { engine().store().set(SaveKeys::GunEquip(index), value); }

void ShopItem::describe(platform::Fields<ShopItem>& f) {
    f.required("selectObject", &ShopItem::selectObject);
    f.field("icon", &ShopItem::icon);
    f.field("markText", &ShopItem::markText);
    f.field("statsText", &ShopItem::statsText);
    f.field("descriptionText", &ShopItem::descriptionText);
    f.field("price", &ShopItem::price);
    f.field("index", &ShopItem::index);
}

RIDGELINE_COMPONENT(ShopItem)

}  // namespace game
