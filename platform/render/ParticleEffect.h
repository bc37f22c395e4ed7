// ParticleEffect: small glowing particles thrown out along the object's forward, in a burst of
// `count` per play or continuously at `count` per second. Particles live in world space and fade
// from `color` to `endColor`. play() plays this effect and every live effect below it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace platform {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

class ParticleEffect : public Component {
public:
    int count = 20;           // burst: particles per play; continuous: particles per second
    float lifetime = 0.5f;    // seconds
    float speed = 4;          // metres per second at emission (each particle 50..100 % of it)
    float size = 0.2f;        // metres across at emission; shrinks to half by the end
    Color color{1, 0.85f, 0.4f, 1};
    Color endColor{1, 0.35f, 0.1f, 0};
    bool burst = true;
    float duration = 1;       // continuous: seconds of emission per play; looping: the period
    bool loop = false;        // play again every `duration` seconds
    bool playOnStart = false;
    float spread = 30;        // half-angle of the emission cone around forward, degrees (180: all around)
    float gravity = 0;        // metres per second squared, downwards
    bool additive = true;     // glow (added light) rather than paint

    // Plays this effect and every live effect on the objects below it.
    void play();
    // Stops emitting; particles already out live on.
    void stop();
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // The colour of a particle now (fading over its life).
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

    static void describe(Fields<ParticleEffect>& f) {
        f.field("count", &ParticleEffect::count);
        f.field("lifetime", &ParticleEffect::lifetime);
        f.field("speed", &ParticleEffect::speed);
        f.field("size", &ParticleEffect::size);
        f.field("color", &ParticleEffect::color);
        f.field("endColor", &ParticleEffect::endColor);
        f.field("burst", &ParticleEffect::burst);
        f.field("duration", &ParticleEffect::duration);
        f.field("loop", &ParticleEffect::loop);
        f.field("playOnStart", &ParticleEffect::playOnStart);
        f.field("spread", &ParticleEffect::spread);
        f.field("gravity", &ParticleEffect::gravity);
        f.field("additive", &ParticleEffect::additive);
        f.op("Play", &ParticleEffect::play);
        f.op("Stop", &ParticleEffect::stop);
    }

private:
    void playSelf();
    void emit(int n);
    float random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;    // seconds since the last (re)start of this play
    float emitCarry_ = 0;   // continuous emission owed but not yet a whole particle
    std::uint64_t rng_ = 0;
};

}  // namespace platform
