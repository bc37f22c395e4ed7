// ShotSwitch: something in the level that the player can shoot to set off an event of the scene
// (a kill zone's detonator). The first hit runs its actions; later hits do nothing.
#pragma once

#include <vector>

#include "game/enemies/HitReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class ShotSwitch : public platform::Component, public HitReceiver {
public:
    std::vector<platform::OperationRef> actions;  // {"target": "#id/Type", "op": "Name"}, in order
    // What the first hit switches off (the detonator's lamp, a field's live look) and on (its spent look).
    std::vector<platform::Ref<platform::SceneObject>> hideWhenUsed;
    std::vector<platform::Ref<platform::SceneObject>> showWhenUsed;

    bool used() const { return used_; }

    void HitCallback(const DamageInfo& damageInfo) override;
    void onCreate() override;

    static void describe(platform::Fields<ShotSwitch>& f);

private:
    bool used_ = false;
};

}  // namespace game
