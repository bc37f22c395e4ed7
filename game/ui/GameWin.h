// The win screen: fills its labels and plays the victory sound when it first shows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Routine.h"
#include "platform/ui/Label.h"

namespace game {

class GameWin : public platform::Component {
public:
    platform::Ref<platform::Label> rewardCoinText;
    platform::Ref<platform::Label> coinText;
    platform::Ref<platform::Label> levelText;
    platform::Ref<platform::SceneObject> coinEffect;

    void onCreate() override;

    static void describe(platform::Fields<GameWin>& f);

private:
    platform::Routine ShowCoinEffect();
};

}  // namespace game
