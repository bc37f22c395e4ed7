// Debris: a piece thrown out by a blast. It leaves upwards, within `spread` degrees of straight
// up, at 60 to 100 % of `speed`, tumbles, falls under `gravity` and bounces off the colliders on
// the layers of `landOn` (losing speed each time) until it lies still. It only looks: nothing
// is hit or hurt by it. AutoDestroy on its effect removes it.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"

namespace game {

class Debris : public platform::Component {
public:
    float speed = 7;        // metres per second at the start
    float spread = 55;      // degrees from straight up
    float spin = 540;       // degrees per second of tumbling while it flies
    float gravity = 14;     // metres per second squared
    float bounce = 0.35f;   // share of the speed into a surface that comes back out of it
    platform::LayerMask landOn;

    bool resting() const { return resting_; }

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    static void describe(platform::Fields<Debris>& f);

private:
    float Random01();

    platform::Vec3 velocity_{0.f};
    platform::Vec3 spinAxis_{1, 0, 0};
    bool resting_ = false;
    std::uint64_t rng_ = 1;
};

}  // namespace game
