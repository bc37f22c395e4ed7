// One item of the HUD's weapon bar.
#pragma once

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

namespace game {

struct WeaponSlot {
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::SceneObject> selectedObj;  // highlight while selected
    platform::Ref<platform::SceneObject> item;         // the item as a whole
    int index = 0;                                     // weapon id this item stands for

    static void describe(platform::Fields<WeaponSlot>& f) {
        f.field("icon", &WeaponSlot::icon);
        f.field("selectedObj", &WeaponSlot::selectedObj);
        f.field("item", &WeaponSlot::item);
        f.field("index", &WeaponSlot::index);
    }
};

}  // namespace game
