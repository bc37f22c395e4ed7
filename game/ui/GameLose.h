// The lose screen: plays its sound and shows the balance once per scene, when first enabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Label.h"

namespace game {

class GameLose : public platform::Component {
public:
    platform::Ref<platform::Label> coinText;

    void onStart() override;

    static void describe(platform::Fields<GameLose>& f);
};

}  // namespace game
