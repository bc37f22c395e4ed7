// A catalogue gun: the muzzle point and the muzzle flash.
#include "game/player/WeaponPlayer.h"

#include "platform/core/Transform.h"
#include "platform/render/ParticleEffect.h"

namespace game {

namespace {

// Whether an object between `t` (exclusive) and `top` (inclusive) carries a particle effect.
bool HasEffectAbove(const platform::Transform& t, const platform::Transform& top) {
    if (&t == &top) return false;
    for (const platform::Transform* p = t.parent(); p; p = p->parent()) {
        if (p->object().getComponent<platform::ParticleEffect>()) return true;
        if (p == &top) break;
    }
    return false;
}

}  // namespace

platform::Transform* WeaponPlayer::FireRoot() const {
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        platform::Transform& c = transform().child(i);
        if (c.object().name() == "FireRoot") return &c;
    }
    return nullptr;
}

void WeaponPlayer::PlayMuzzleFx() {
    if (!muzzeFx) return;
    // Playing an effect already plays every effect on its object and beneath it, so each effect
    // is reached once by starting only the first effect of each object with no effect above it.
    const platform::Transform& top = muzzeFx->transform();
    for (platform::ParticleEffect* e : muzzeFx->getComponentsInChildren<platform::ParticleEffect>()) {
        if (e != e->object().getComponent<platform::ParticleEffect>()) continue;
        if (!HasEffectAbove(e->transform(), top)) e->play();
    }
}

void WeaponPlayer::describe(platform::Fields<WeaponPlayer>& f) {
    f.field("weaponID", &WeaponPlayer::weaponID);
    f.field("rightHandPosition", &WeaponPlayer::rightHandPosition);
    f.field("relativeRotation", &WeaponPlayer::relativeRotation);
    f.field("muzzeFx", &WeaponPlayer::muzzeFx);
    f.field("shootRate", &WeaponPlayer::shootRate);
    f.field("bulletObj", &WeaponPlayer::bulletObj);
    f.field("damage", &WeaponPlayer::damage);
    f.field("weaponIcon", &WeaponPlayer::weaponIcon);
    f.field("descriptionTextKey", &WeaponPlayer::descriptionTextKey);
}

RIDGELINE_COMPONENT(WeaponPlayer)

}  // namespace game
