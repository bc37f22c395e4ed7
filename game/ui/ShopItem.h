// One gun offer of the shop screen. Whether the gun is owned and whether it is in the loadout
// live in the settings store only: the properties read and write "Gun" + index and
// "GunEquip" + index each time, with no copy kept here.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace game {

class ShopItem : public platform::Component {
public:
    platform::Ref<platform::SceneObject> selectObject;  // highlight while selected
    platform::Ref<platform::Image> icon;                 // the gun's picture
    platform::Ref<platform::Label> markText;             // its price, owned or equipped
    platform::Ref<platform::Label> statsText;            // damage a second and shots a second
    platform::Ref<platform::Label> descriptionText;      // the gun's own line
    int price = 0;                                       // in coins
    int index = 0;                                       // weapon id, and the number in its keys

    // 1 means owned. It is written together with the balance, inside the purchase's update.
    int Unlock() const;
    void SetUnlock(platform::StoreTransaction& tx, int value) const;
    // Non-zero means in the loadout.
    int Equip() const;
    void SetEquip(int value);

    static void describe(platform::Fields<ShopItem>& f);
};

}  // namespace game
