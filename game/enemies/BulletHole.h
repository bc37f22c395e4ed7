// BulletHole: a kill zone. Soldiers and gun cars that touch its trigger die at once; its
// StartBoom, bound to an event of the scene (its detonator's shot), goes off like an explosive
// object: its effect, the bang and a shake, and every soldier within 4 m of it killed; then the
// field shows its spent look in place of its live one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/physics/LayerMask.h"

namespace game {

class BulletHole : public platform::Component {
public:
    static constexpr float kBlastRadius = 4;

    platform::LayerMask destroyMask;     // layers StartBoom searches
    platform::TemplateRef bombTemplate;  // the blast's effect, at the zone's centre
    platform::Ref<platform::SceneObject> liveLook;   // hidden once it has gone off; may be empty
    platform::Ref<platform::SceneObject> spentLook;  // shown once it has gone off; may be empty

    void StartBoom();

    void onTriggerContact(platform::Collider& other) override;

    static void describe(platform::Fields<BulletHole>& f);
};

}  // namespace game
