// Sound synthesis: short recipes of noise bursts, falling thumps, decaying partials and little
// melodies, rendered to floats, normalised and turned into 16-bit samples.
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace platform {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A small deterministic noise source: the same clip sounds the same on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

struct Signal {
    int rate;
    std::vector<float> x;
    Signal(int sampleRate, float seconds)
        : rate(sampleRate), x(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate))) {}
    float t(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
};

// Low-passed noise under an exponential decay: the crack of a shot or a blast.
void addNoiseBurst(Signal& s, std::uint32_t seed, float level, float decay, float smoothing, float start = 0) {
    Noise n(seed);
    float low = 0;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const float t = s.t(i) - start;
        if (t < 0) continue;
        low += (n.next() - low) * smoothing;
        s.x[i] += low * level * std::exp(-t / decay);
    }
}

// Integrated noise: the deep roar of an explosion.
void addRumble(Signal& s, std::uint32_t seed, float level, float decay) {
    Noise n(seed);
    float walk = 0;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        walk = walk * 0.995f + n.next() * 0.06f;
        s.x[i] += walk * level * std::exp(-s.t(i) / decay);
    }
}

// A sine whose pitch falls from `from` to `to` Hz: the body of a shot.
void addThump(Signal& s, float level, float from, float to, float decay) {
    float phase = 0;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const float t = s.t(i);
        const float f = to + (from - to) * std::exp(-t / (decay * 0.7f));
        phase += kTwoPi * f / static_cast<float>(s.rate);
        s.x[i] += std::sin(phase) * level * std::exp(-t / decay);
    }
}

// A decaying sine partial, from `start` seconds on.
void addPartial(Signal& s, float level, float freq, float decay, float start = 0) {
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const float t = s.t(i) - start;
        if (t < 0) continue;
        const float attack = std::min(1.0f, t / 0.004f);
        s.x[i] += std::sin(kTwoPi * freq * t) * level * attack * std::exp(-t / decay);
    }
}

// One note of a jingle: a soft-edged triangle (bright = false) or a mellow square (bright = true).
void addNote(Signal& s, float freq, float start, float length, float level, bool square) {
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const float t = s.t(i) - start;
        if (t < 0 || t > length) continue;
        const float p = std::fmod(freq * t, 1.0f);
        const float wave = square ? (p < 0.5f ? 0.6f : -0.6f) + 0.4f * std::sin(kTwoPi * freq * t)
                                  : 1 - 4 * std::abs(p - 0.5f);
        const float env = std::min(1.0f, t / 0.008f) * std::min(1.0f, (length - t) / 0.04f) * std::exp(-t / (length * 1.5f));
        s.x[i] += wave * env * level;
    }
}

struct GunRecipe {
    const char* name;
    float seconds, crackDecay, smoothing, thumpFrom, thumpTo, thumpDecay, thumpLevel, tail;
};

constexpr GunRecipe kGuns[] = {
    {"gun_pistol", 0.25f, 0.030f, 0.50f, 180, 60, 0.04f, 0.6f, 0},
    {"gun_rifle", 0.35f, 0.050f, 0.35f, 140, 50, 0.06f, 0.7f, 0.05f},
    {"gun_smg", 0.18f, 0.020f, 0.60f, 200, 80, 0.03f, 0.5f, 0},
    {"gun_shotgun", 0.60f, 0.090f, 0.25f, 110, 40, 0.10f, 0.9f, 0.08f},
    {"gun_sniper", 0.90f, 0.050f, 0.40f, 120, 45, 0.07f, 0.8f, 0.25f},
    {"gun_mg", 0.22f, 0.040f, 0.40f, 150, 55, 0.05f, 0.7f, 0},
    {"gun_lmg", 0.30f, 0.045f, 0.32f, 125, 42, 0.07f, 0.85f, 0.04f},
    {"gun_jeep", 0.40f, 0.060f, 0.30f, 90, 35, 0.09f, 0.9f, 0.10f},
    // The enemies' guns: duller and lower than the player's, so the player's own shot stands out.
    {"enemy_rifle", 0.30f, 0.040f, 0.22f, 120, 45, 0.05f, 0.6f, 0.04f},
    {"enemy_sniper", 1.00f, 0.060f, 0.30f, 100, 38, 0.08f, 0.8f, 0.30f},
};

Signal gunshot(const GunRecipe& g, int rate, std::uint32_t seed) {
    Signal s(rate, g.seconds);
    addNoiseBurst(s, seed, 1.0f, g.crackDecay, g.smoothing);
    if (g.tail > 0) addNoiseBurst(s, seed * 7 + 3, g.tail, g.seconds * 0.35f, 0.12f);
    addThump(s, g.thumpLevel, g.thumpFrom, g.thumpTo, g.thumpDecay);
    return s;
}

Signal explosion(int rate, bool metal) {
    Signal s(rate, metal ? 2.0f : 1.8f);
    addNoiseBurst(s, 11, 0.8f, 0.02f, 0.7f);
    addRumble(s, 12, 1.0f, 0.45f);
    addThump(s, 0.7f, 70, 30, 0.6f);
    if (metal) {
        for (float f : {310.0f, 523.0f, 787.0f, 1110.0f}) addPartial(s, 0.12f, f, 0.5f, 0.01f);
        addNoiseBurst(s, 13, 0.3f, 0.25f, 0.3f, 0.15f);  // debris
    }
    return s;
}

Signal victory(int rate) {
    Signal s(rate, 1.2f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int k = 0; k < 4; ++k) {
        const float length = k == 3 ? 0.6f : 0.16f;
        addNote(s, notes[k], 0.14f * static_cast<float>(k), length, 0.5f, false);
        addNote(s, notes[k] * 2, 0.14f * static_cast<float>(k), length, 0.12f, false);
    }
    return s;
}

Signal defeat(int rate) {
    Signal s(rate, 2.0f);
    const float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};
    for (int k = 0; k < 4; ++k) {
        const float length = k == 3 ? 0.9f : 0.32f;
        addNote(s, notes[k], 0.34f * static_cast<float>(k), length, 0.35f, true);
        addNote(s, notes[k] / 2, 0.34f * static_cast<float>(k), length, 0.25f, false);
    }
    return s;
}

Signal supply(int rate) {
    Signal s(rate, 0.5f);
    addPartial(s, 0.6f, 987.77f, 0.12f);
    addPartial(s, 0.6f, 1318.5f, 0.18f, 0.08f);
    addPartial(s, 0.2f, 2637.0f, 0.10f, 0.08f);
    return s;
}

// A small bright ching: two high partials a fifth apart, the second a moment later.
Signal coin(int rate) {
    Signal s(rate, 0.22f);
    addPartial(s, 0.5f, 1975.5f, 0.05f);
    addPartial(s, 0.6f, 2959.9f, 0.07f, 0.035f);
    addPartial(s, 0.15f, 5919.9f, 0.03f, 0.035f);
    return s;
}

Signal click(int rate) {
    Signal s(rate, 0.05f);
    addPartial(s, 0.8f, 1500, 0.008f);
    addNoiseBurst(s, 21, 0.3f, 0.004f, 0.8f);
    return s;
}

// A rocket leaving its tube: a pop, then a hiss that fades as it flies off.
Signal rocketLaunch(int rate) {
    Signal s(rate, 0.9f);
    addThump(s, 0.8f, 160, 55, 0.05f);
    addNoiseBurst(s, 31, 0.9f, 0.35f, 0.55f, 0.03f);
    return s;
}

// The avatar being hit: a dull body thump with a muffled smack on top.
Signal hurt(int rate) {
    Signal s(rate, 0.3f);
    addThump(s, 1.0f, 140, 55, 0.07f);
    addNoiseBurst(s, 41, 0.5f, 0.02f, 0.15f);
    return s;
}

// An enemy going down: a soft low thud and a short rustle, under the gunfire.
Signal enemyDown(int rate) {
    Signal s(rate, 0.35f);
    addThump(s, 0.8f, 110, 40, 0.12f);
    addNoiseBurst(s, 61, 0.3f, 0.04f, 0.35f);
    return s;
}

// A shot landing on something that takes damage: a short bright tick under the hit marker.
Signal hit(int rate) {
    Signal s(rate, 0.09f);
    addPartial(s, 0.7f, 2200, 0.02f);
    addPartial(s, 0.4f, 3300, 0.015f);
    addNoiseBurst(s, 51, 0.25f, 0.006f, 0.9f);
    return s;
}

// Helicopter blades: eight chops of filtered noise over a low hum.
Signal rotor(int rate) {
    Signal s(rate, kRotorClipSeconds);
    for (int k = 0; k < 8; ++k)
        addNoiseBurst(s, 61 + static_cast<std::uint32_t>(k), 0.7f, 0.035f, 0.08f, kRotorClipSeconds / 8 * static_cast<float>(k));
    for (std::size_t i = 0; i < s.x.size(); ++i) s.x[i] += 0.12f * std::sin(kTwoPi * 55 * s.t(i));
    return s;
}

PcmClip toPcm(Signal s) {
    // Fade the last 10 ms so no clip ends in a click, then bring the peak to 0.9.
    const std::size_t fade = std::min(s.x.size(), static_cast<std::size_t>(s.rate / 100));
    for (std::size_t k = 0; k < fade; ++k) s.x[s.x.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
    float peak = 0;
    for (float v : s.x) peak = std::max(peak, std::abs(v));
    const float gain = peak > 0 ? 0.9f / peak : 0;
    PcmClip out;
    out.sampleRate = s.rate;
    out.samples.reserve(s.x.size());
    for (float v : s.x) out.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0f, 1.0f) * 32767)));
    return out;
}

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(tag[k]));
}

}  // namespace

const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const GunRecipe& g : kGuns) n.emplace_back(g.name);
        for (const char* s : {"explosion", "car_blast", "victory", "defeat", "supply", "click", "rocket_launch", "hurt", "hit",
                              "rotor", "coin", "enemy_down"})
            n.emplace_back(s);
        return n;
    }();
    return names;
}

bool isSoundName(std::string_view name) {
    const auto& n = soundNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

PcmClip synthesizeSound(std::string_view name, int rate) {
    if (rate <= 0) return {};
    for (std::size_t k = 0; k < std::size(kGuns); ++k)
        if (name == kGuns[k].name) return toPcm(gunshot(kGuns[k], rate, static_cast<std::uint32_t>(101 + k)));
    if (name == "explosion") return toPcm(explosion(rate, false));
    if (name == "car_blast") return toPcm(explosion(rate, true));
    if (name == "victory") return toPcm(victory(rate));
    if (name == "defeat") return toPcm(defeat(rate));
    if (name == "supply") return toPcm(supply(rate));
    if (name == "click") return toPcm(click(rate));
    if (name == "rocket_launch") return toPcm(rocketLaunch(rate));
    if (name == "hurt") return toPcm(hurt(rate));
    if (name == "hit") return toPcm(hit(rate));
    if (name == "rotor") return toPcm(rotor(rate));
    if (name == "coin") return toPcm(coin(rate));
    if (name == "enemy_down") return toPcm(enemyDown(rate));
    return {};
}

std::vector<std::uint8_t> wavBytes(const PcmClip& clip) {
    const auto dataSize = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataSize);
    putTag(b, "RIFF");
    put32(b, 36 + dataSize);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<std::uint32_t>(clip.sampleRate));
    put32(b, static_cast<std::uint32_t>(clip.sampleRate * 2));
    put16(b, 2);   // block align
    put16(b, 16);  // bits per sample
    putTag(b, "data");
    put32(b, dataSize);
    for (std::int16_t v : clip.samples) put16(b, static_cast<std::uint16_t>(v));
    return b;
}

}  // namespace platform
