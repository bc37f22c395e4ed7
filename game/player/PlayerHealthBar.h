// The helmet-and-shield bar over the avatar: two fills and the helmet symbol.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

namespace game {

class PlayerHealthBar : public platform::Component {
public:
    platform::Ref<platform::Image> greenBar;  // helmet pool
    platform::Ref<platform::Image> redBar;    // shield pool
    platform::Ref<platform::Image> hatIcon;

    void UpdateHat(float _value);
    void UpdateShied(float _value);

    static void describe(platform::Fields<PlayerHealthBar>& f);
};

}  // namespace game
