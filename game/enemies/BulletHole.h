// BulletHole: a kill zone. Soldiers and gun cars that touch its trigger die at once; its
// StartBoom, bound to an event of the scene (its detonator's shot), kills every soldier within
// 4 m of it. What the blast looks and sounds like is up to the level's own objects, which the
// same event can play.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/physics/LayerMask.h"

namespace game {

class BulletHole : public platform::Component {
public:
    static constexpr float kBlastRadius = 4;

    platform::LayerMask destroyMask;  // layers StartBoom searches

    void StartBoom();

    void onTriggerContact(platform::Collider& other) override;

    static void describe(platform::Fields<BulletHole>& f);
};

}  // namespace game
