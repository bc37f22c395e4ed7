// A blast's debris: its throw, its fall and its bounces. It draws its own random numbers, so
// that debris never shifts the game's seeded random sequence.
#include "game/enemies/Debris.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

namespace {
constexpr float kRestSpeed = 0.6f;  // metres per second: slower than this after a bounce on a floor, it lies still
}  // namespace

void Debris::onCreate() {
    // From the run alone (the frame and the piece's place among the scene's objects), not from
    // handle slots, which shift with every component type the program holds.
    const auto objects = engine().scene().objects();
    const auto place = static_cast<std::uint64_t>(std::find(objects.begin(), objects.end(), &object()) - objects.begin());
    rng_ = (engine().config().seed + 0x2545F4914F6CDD1Dull) ^
           (static_cast<std::uint64_t>(engine().time().frameCount) << 32 | place);
    if (rng_ == 0) rng_ = 1;
}

float Debris::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1u << 24);
}

void Debris::onStart() {
    const float tilt = glm::radians(spread) * std::sqrt(Random01());
    const float around = Random01() * 2 * std::numbers::pi_v<float>;
    const platform::Vec3 dir{std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around)};
    velocity_ = dir * speed * (0.6f + 0.4f * Random01());
    const platform::Vec3 axis{Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f};
    if (glm::length(axis) > 1e-3f) spinAxis_ = glm::normalize(axis);
}

void Debris::onUpdate() {
    if (resting_) return;
    const float dt = engine().time().dt;
    platform::Transform& t = transform();
    velocity_.y -= gravity * dt;
    const platform::Vec3 from = t.position();
    const platform::Vec3 step = velocity_ * dt;
    const float length = glm::length(step);
    platform::Vec3 to = from + step;
    if (length > 1e-5f) {
        auto& physics = engine().service<platform::PhysicsWorld>();
        if (const auto hit = physics.raycast(from, step / length, length, landOn, platform::PhysicsWorld::Triggers::Ignore)) {
            // Out of the surface by a hair, the speed into it turned round and cut, and some of
            // the speed along it lost to friction.
            const platform::Vec3 n = hit->normal;
            const platform::Vec3 into = n * glm::dot(velocity_, n);
            velocity_ = (velocity_ - into) * 0.6f - into * bounce;
            to = hit->point + n * 0.01f;
            if (n.y > 0.5f && glm::length(velocity_) < kRestSpeed) resting_ = true;
        }
    }
    t.setPosition(to);
    if (!resting_) t.setRotation(platform::angleAxis(spin * dt, spinAxis_) * t.rotation());
}

void Debris::describe(platform::Fields<Debris>& f) {
    f.field("speed", &Debris::speed);
    f.field("spread", &Debris::spread);
    f.field("spin", &Debris::spin);
    f.field("gravity", &Debris::gravity);
    f.field("bounce", &Debris::bounce);
    f.field("landOn", &Debris::landOn);
}

RIDGELINE_COMPONENT(Debris)

}  // namespace game
