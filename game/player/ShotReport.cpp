// The shot event, written before the hit it reports is delivered.
#include "game/player/ShotReport.h"

#include <glm/geometric.hpp>

#include "game/enemies/HitReceiver.h"
#include "game/flow/GameManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/HudFeedback.h"
#include "game/ui/UIManager.h"
#include "game/services/Trace.h"
#include "platform/core/Messages.h"

namespace game {

// Turns one shot into a trace event, then a delivery, then feedback to the player. ShotDirection
// supplies the unit vector and returns zero for points up to 0.00001 apart, which avoids dividing
// by a length near zero. ReportShotThenHit accepts a null hit, which is traced as a miss and
// delivers nothing.
platform::Vec3 ShotDirection(platform::Vec3 from, platform::Vec3 to) {
    const platform::Vec3 d = to - from;
    const float length = glm::length(d);
    return length > kMinShotDirection ? d / length : platform::Vec3{0, 0, 0};
}

int ReportShotThenHit(platform::Engine& engine, const nlohmann::json& weapon, float damage, const DamageInfo* hit) {
    platform::SceneObject* target = hit && hit->bodyPart ? &hit->bodyPart->object() : nullptr;
    // The empty callback only counts receivers, so nothing is damaged before the event is written.
    traceEvent(engine, "shot", [&] {
        // A hit is a shot whose message will reach something that takes damage.
        const int takers = target ? platform::sendUpwards<HitReceiver>(*target, [](HitReceiver&) {}) : 0;
        return nlohmann::json{{"weapon", weapon}, {"hit", takers > 0}, {"damage", damage}, {"target", tracePath(target)}};
    });
    const int took = target ? SendHitCallback(*target, *hit) : 0;
    // The marker and the hit sound depend on receivers that really took the hit, so striking a
    // bare wall gives neither.
    if (took > 0 && GameManager::instance && GameManager::instance->uiManager && GameManager::instance->uiManager->feedback)
        GameManager::instance->uiManager->feedback->ShowHitMarker();
    if (took > 0 && AudioManager::instance) AudioManager::Play(AudioManager::instance->hit);
    return took;
}

}  // namespace game
