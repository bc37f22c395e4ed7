// Explorer: an explosive object (a barrel). It takes hits like an enemy, flashes black for a
// tenth of a second on each (its own MeshRenderer, or else its own ModelRenderer), and when its health runs out it explodes: an effect where the last
// shot hit, a bang, a camera shake, and every living soldier within 4 m of it killed outright.
#pragma once

#include <memory>

#include "game/enemies/BaseHealth.h"
#include "platform/core/Fields.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class Material;
class MeshRenderer;
class ModelRenderer;
}  // namespace platform

namespace game {

class Explorer : public BaseHealth {
public:
    static constexpr float kBlastRadius = 4;
    static constexpr float kFlashTime = 0.1f;

    float totalHealth = 80;
    platform::TemplateRef bombTemplate;  // the explosion effect
    platform::LayerMask destroyMask;     // layers searched for victims

    void TakeDamage(platform::Vec3 location, platform::Vec3 direction, float damage,
                    platform::Ref<platform::Collider> bodyPart,
                    platform::Ref<platform::SceneObject> origin) override;
    void Kill();
    void StartBoom();

    float health() const { return health_; }

    void onCreate() override;

    static void describe(platform::Fields<Explorer>& f);

private:
    platform::Routine Flash();

    float health_ = 0;
    platform::Vec3 hitPosition{0.f};
    platform::Ref<platform::MeshRenderer> mainRenderer;
    platform::Ref<platform::ModelRenderer> modelRenderer_;
    // While flashes overlap, the look from before the first one, which the last one gives back.
    int flashes_ = 0;
    std::shared_ptr<platform::Material> savedMaterial_;
    platform::Color savedColor_{1, 1, 1, 1};
};

}  // namespace game
