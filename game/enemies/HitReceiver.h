// HitReceiver: what a component implements to receive the "HitCallback" message, and the send
// itself: from the hit collider's object up to its root, every receiver on the way is called,
// nearest first; a hierarchy without any receiver simply drops the hit.
#pragma once

#include "game/enemies/DamageInfo.h"
#include "platform/core/Messages.h"
#include "platform/core/SceneObject.h"

namespace game {

class HitReceiver {
public:
    virtual void HitCallback(const DamageInfo& damageInfo) = 0;

protected:
    ~HitReceiver() = default;
};

// Sends "HitCallback" up the parent chain of `hitObject`; returns how many receivers got it.
inline int SendHitCallback(platform::SceneObject& hitObject, const DamageInfo& damageInfo) {
    return platform::sendUpwards<HitReceiver>(hitObject,
                                              [&](HitReceiver& r) { r.HitCallback(damageInfo); });
}

}  // namespace game
