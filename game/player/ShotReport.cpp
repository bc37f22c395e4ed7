// The shot event, written before the hit it reports is delivered.
#include "game/player/ShotReport.h"

#include <glm/geometric.hpp>

#include "game/enemies/HitReceiver.h"
#include "game/trace/EventBus.h"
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

int ReportShotThenHit(platform::Engine& engine, std::optional<int> gun, float damage, const DamageInfo* hit) {
    platform::SceneObject* target = hit && hit->bodyPart ? &hit->bodyPart->object() : nullptr;
    // A hit is a shot whose message will reach something that takes damage.
    const int takers = target ? platform::sendUpwards<HitReceiver>(*target, [](HitReceiver&) {}) : 0;
    raise(engine, events::Shot{gun, takers > 0, damage, target});
    const int took = target ? SendHitCallback(*target, *hit) : 0;
    if (took > 0) raise(engine, events::ShotLanded{});
    return took;
}

}  // namespace game
