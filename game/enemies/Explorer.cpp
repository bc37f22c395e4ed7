// The explosive object's hits, flash and explosion.
#include "game/enemies/Explorer.h"

#include <cmath>

#include "game/enemies/BlastSites.h"
#include "game/enemies/Kills.h"
#include "game/flow/GameManager.h"
#include "game/ui/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

namespace game {

using platform::Color;

namespace {

// A channel as the renderer keeps it: eight bits, rounded to the nearest, halves to even.
float EightBit(float c) { return std::nearbyint(platform::clamp01(c) * 255.0f); }

}  // namespace

void Explorer::onCreate() {
    engine().service<BlastSites>().add(*this);
    health_ = totalHealth;
    mainRenderer = object().getComponent<platform::MeshRenderer>();
    // The second lookup runs only when the first finds nothing, so at most one of the two renderer
    // references is set, and Flash picks its branch by that.
    if (!mainRenderer) modelRenderer_ = object().getComponent<platform::ModelRenderer>();
    if (!mainRenderer && !modelRenderer_)
        engine().log().line("Explorer \"" + object().name() + "\": no MeshRenderer or ModelRenderer on its object; its hits do not flash");
}

void Explorer::TakeDamage(platform::Vec3 location, platform::Vec3, float damage, platform::Ref<platform::Collider>,
                          platform::Ref<platform::SceneObject>) {
    if (dead) return;  // a second hit in the frame it explodes must not explode it again
    hitPosition = location;
    health_ = health_ - damage;
    startRoutine(Flash());
    // With the default 80 health, hits of 30 leave 50, then 20, then -10, so the third one
    // explodes it. Landing on exactly 0 counts as well.
    if (health_ <= 0) Kill();
}

// Flashes may overlap, so flashes_ counts those still running and only the last one gives the look
// back. With hits at 0 and 0.05 s, the first flash ends at 0.1 s with the count at 1 and leaves
// the object black; the second ends at 0.15 s and restores it.
platform::Routine Explorer::Flash() {
    if (platform::ModelRenderer* model = modelRenderer_.get()) {
        ++flashes_;
        model->showFlat(Color{0, 0, 0, 1});
        co_await platform::wait(kFlashTime);
        // The reference is tested again because the renderer may have gone during the wait.
        if (--flashes_ == 0 && modelRenderer_) modelRenderer_->showFlat(std::nullopt);
        co_return;
    }
    platform::MeshRenderer* renderer = mainRenderer.get();
    if (!renderer) co_return;
    // Only the first of several overlapping flashes saves the look. A later one would find the
    // black already set and save that as the original.
    if (flashes_++ == 0) {
        savedMaterial_ = renderer->material();
        const Color c = savedMaterial_ ? savedMaterial_->color : renderer->color;
        // A channel of 0.5 is kept as 128 and comes back as 128/255, about 0.502; values outside 0
        // to 1 are clamped.
        savedColor_ = {EightBit(c.r), EightBit(c.g), EightBit(c.b), EightBit(c.a)};
    }
    renderer->setMaterial(nullptr);
    renderer->color = {0, 0, 0, 1};
    co_await platform::wait(kFlashTime);
    if (--flashes_ > 0 || !mainRenderer) co_return;
    mainRenderer->setMaterial(savedMaterial_);
    const Color restored{savedColor_.r / 255, savedColor_.g / 255, savedColor_.b / 255, savedColor_.a / 255};
    // The colour returns to the place it was read from: the material if there was one, otherwise
    // the renderer.
    if (savedMaterial_)
        savedMaterial_->color = restored;
    else
        mainRenderer->color = restored;
}

void Explorer::Kill() {
    // The blast comes before the destroy because it reads this object's transform and names the
    // object as its source.
    StartBoom();
    engine().destroy(object());
    dead = true;
}

void Explorer::StartBoom() {
    if (bombTemplate)
        if (platform::SceneObject* fx = engine().instantiate(*bombTemplate.asset)) fx->transform().setPosition(hitPosition);
    if (AudioManager::instance) AudioManager::Play(AudioManager::instance->bombAudio);
    if (GameManager* gm = GameManager::instance) gm->CamShake();
    const platform::Vec3 centre = transform().position();
    // The search is centred on the object itself, while hitPosition only places the effect.
    KillSoldiers(*this, centre, hitPosition,
                 engine().service<platform::PhysicsWorld>().overlapSphere(centre, kBlastRadius, destroyMask));
}

void Explorer::describe(platform::Fields<Explorer>& f) {
    f.field("totalHealth", &Explorer::totalHealth);
    f.field("bombTemplate", &Explorer::bombTemplate);
    f.field("destroyMask", &Explorer::destroyMask);
    f.op("Kill", &Explorer::Kill);
    // Run on its own, StartBoom sets off the blast but neither destroys the object nor marks it
    // dead.
    f.op("StartBoom", &Explorer::StartBoom);
}

RIDGELINE_COMPONENT(Explorer)

}  // namespace game
