// Particle emission and motion. Effects draw their own random numbers so that adding or tuning
// an effect never shifts the game's seeded random sequence.
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace platform {

// Simulates particles on the CPU, from emission to expiry. Playing resets the clock and emits a
// burst at once, while continuous emission is left to onUpdate, which first ages and moves what is
// already out and then adds new particles. Stopping only clears the playing flag, so existing
// particles finish their lives; disabling also discards them. Colour and size are not stored per
// frame but derived from a particle's age when asked for.
void ParticleEffect::onCreate() {
    // Mixing in the object's handle gives effects with different handles different starting states
    // under one engine seed.
    rng_ = (engine().config().seed + 0x9E3779B97F4A7C15ull) ^ (std::uint64_t{handle().index} << 32 | handle().generation);
    // Zero is a fixed point of the xorshift steps in random01: it would return 0 for ever.
    if (rng_ == 0) rng_ = 1;
}

void ParticleEffect::onEnable() { engine().service<Renderer>().add(*this); }

void ParticleEffect::onDisable() {
    engine().service<Renderer>().remove(*this);
    particles_.clear();
    playing_ = false;
}

void ParticleEffect::onStart() {
    if (playOnStart) playSelf();
}

void ParticleEffect::play() {
    for (ParticleEffect* e : object().getComponentsInChildren<ParticleEffect>()) e->playSelf();
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::playSelf() {
    playing_ = true;
    playTime_ = 0;
    emitCarry_ = 0;
    if (burst) emit(count);
}

float ParticleEffect::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1u << 24);
}

void ParticleEffect::emit(int n) {
    const Vec3 origin = transform().position();
    const Quat rot = transform().rotation();
    // Choosing z evenly between this cosine and 1 spreads directions evenly by area. At 30 degrees
    // z runs from 0.866 to 1; at 180 it runs from -1, the full sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    for (int i = 0; i < n; ++i) {
        // A direction uniform over the spherical cap around +z, then turned to the object's forward.
        const float z = 1.0f - random01() * (1.0f - cosMax);
        const float phi = random01() * 2.0f * std::numbers::pi_v<float>;
        // Rounding could push 1 - z * z just below zero, which sqrt would turn into NaN.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 dir = rot * Vec3{r * std::cos(phi), r * std::sin(phi), z};
        Particle p;
        p.position = origin;
        p.velocity = dir * speed * (0.5f + 0.5f * random01());
        // The floor keeps the age / lifetime divisions in colorOf and sizeOf away from zero.
        p.lifetime = std::max(lifetime * (0.7f + 0.3f * random01()), 1e-3f);
        p.size = size;
        particles_.push_back(p);
    }
}

void ParticleEffect::onUpdate() {
    const float dt = engine().time().dt;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    playTime_ += dt;
    const float period = std::max(duration, 0.01f);
    if (!burst && count > 0) {
        // Only the part of the frame inside the period counts: with period 1, dt 0.02 and
        // playTime_ now 1.01, that is 0.01 s. The fraction is carried over, so 20 per second at
        // 0.016 s adds 0.32 a frame and yields a particle on the fourth.
        emitCarry_ += static_cast<float>(count) * std::min(dt, std::max(0.0f, period - (playTime_ - dt)));
        const int whole = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(whole);
        emit(whole);
    }
    if (playTime_ >= period) {
        if (loop) {
            playTime_ = 0;
            if (burst) emit(count);
        } else {
            playing_ = false;
        }
    }
}

Color ParticleEffect::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return {color.r + (endColor.r - color.r) * t, color.g + (endColor.g - color.g) * t,
            color.b + (endColor.b - color.b) * t, color.a + (endColor.a - color.a) * t};
}

float ParticleEffect::sizeOf(const Particle& p) const {
    return p.size * (1.0f - 0.5f * std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

RIDGELINE_COMPONENT(ParticleEffect)

}  // namespace platform
