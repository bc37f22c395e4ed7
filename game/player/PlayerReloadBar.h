// The reload ring over the avatar; the on-foot gun shows, hides and fills it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

namespace game {

class PlayerReloadBar : public platform::Component {
public:
    platform::Ref<platform::Image> cirBar;  // circular fill

    void UpdateCirBar(float _value);

    void onEnable() override;
    void onDisable() override;

    static void describe(platform::Fields<PlayerReloadBar>& f);
};

}  // namespace game
