// Sound synthesis: each layer of a recipe rendered to floats in turn, then normalised to 16 bits.
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A small deterministic noise source: the same clip sounds the same on every run.
class Noise {
public:
    // Shifts and xors can never leave a zero state, so seed 0 is replaced by 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 and subtracting 1 maps the 32-bit state onto -1 to 1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

struct Signal {
    int rate;
    std::vector<float> x;
    // A negative length counts as 0 and gives no samples; 0.5 s at 44100 Hz gives 22050.
    Signal(int sampleRate, float seconds)
        : rate(sampleRate), x(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate))) {}
    float t(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
};

void add(Signal& s, const synth::NoiseBurst& b) {
    Noise n(b.seed);
    float low = 0;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const float t = s.t(i) - b.start;
        // No noise is drawn before the start, so moving a burst in time does not change its noise
        // sequence.
        if (t < 0) continue;
        // A one-pole low-pass: smoothing 1 passes the noise unchanged, and smaller values follow
        // it more slowly and sound duller.
        low += (n.next() - low) * b.smoothing;
        s.x[i] += low * b.level * std::exp(-t / b.decay);
    }
}

void add(Signal& s, const synth::Rumble& r) {
    Noise n(r.seed);
    float walk = 0;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        // The 0.995 leak pulls the sum back toward zero, so the walk cannot drift past 0.06 /
        // 0.005 = 12 in size.
        walk = walk * 0.995f + n.next() * 0.06f;
        s.x[i] += walk * r.level * std::exp(-s.t(i) / r.decay);
    }
}

void add(Signal& s, const synth::Thump& th) {
    float phase = 0;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const float t = s.t(i);
        // The pitch falls with a time constant of 0.7 of the decay, so it settles before the
        // loudness has died away.
        const float f = th.to + (th.from - th.to) * std::exp(-t / (th.decay * 0.7f));
        // The phase is accumulated because the frequency changes on each sample; sin(kTwoPi * f *
        // t) would bend the pitch wrongly.
        phase += kTwoPi * f / static_cast<float>(s.rate);
        s.x[i] += std::sin(phase) * th.level * std::exp(-t / th.decay);
    }
}

void add(Signal& s, const synth::Partial& p) {
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const float t = s.t(i) - p.start;
        if (t < 0) continue;
        const float attack = std::min(1.0f, t / 0.004f);
        s.x[i] += std::sin(kTwoPi * p.freq * t) * p.level * attack * std::exp(-t / p.decay);
    }
}

void add(Signal& s, const synth::Note& n) {
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const float t = s.t(i) - n.start;
        if (t < 0 || t > n.length) continue;
        // p is the position within the current cycle, from 0 up to 1. The triangle goes from -1 at
        // p = 0 through 0 at 0.25 to 1 at 0.5, and back.
        const float p = std::fmod(n.freq * t, 1.0f);
        const float wave = n.square ? (p < 0.5f ? 0.6f : -0.6f) + 0.4f * std::sin(kTwoPi * n.freq * t)
                                    : 1 - 4 * std::abs(p - 0.5f);
        // An 8 ms rise and a 40 ms release bring the note to zero at both ends, so it starts and
        // stops without a click.
        const float env =
            std::min(1.0f, t / 0.008f) * std::min(1.0f, (n.length - t) / 0.04f) * std::exp(-t / (n.length * 1.5f));
        s.x[i] += wave * env * n.level;
    }
}

void add(Signal& s, const synth::Hum& h) {
    for (std::size_t i = 0; i < s.x.size(); ++i) s.x[i] += h.level * std::sin(kTwoPi * h.freq * s.t(i));
}

PcmClip toPcm(Signal s) {
    // Fade the last 10 ms so no clip ends in a click, then bring the peak to 0.9.
    const std::size_t fade = std::min(s.x.size(), static_cast<std::size_t>(s.rate / 100));
    // k counts back from the end, so the last sample becomes exactly 0. At 44100 Hz the fade
    // covers 441 samples, or the whole clip if that is shorter.
    for (std::size_t k = 0; k < fade; ++k) s.x[s.x.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
    float peak = 0;
    for (float v : s.x) peak = std::max(peak, std::abs(v));
    // The peak is measured after the fade, so what remains still reaches 0.9. A silent clip takes
    // gain 0 instead of dividing by zero.
    const float gain = peak > 0 ? 0.9f / peak : 0;
    PcmClip out;
    out.sampleRate = s.rate;
    out.samples.reserve(s.x.size());
    // A sample at the peak comes out as 0.9 * 32767, rounded to 29490.
    for (float v : s.x) out.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0f, 1.0f) * 32767)));
    return out;
}

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    // Low half first, as WAV is little-endian: 44100 (0xAC44) is written as 44 AC 00 00.
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(tag[k]));
}

}  // namespace

PcmClip synthesize(const SoundRecipe& recipe, int rate) {
    if (rate <= 0) return {};
    Signal s(rate, recipe.seconds);
    // The visit picks the add overload for the layer's type, so a new SoundLayer alternative needs
    // its own add to compile. Sums may pass 1 here, because toPcm rescales them; levels matter
    // only relative to each other.
    for (const SoundLayer& layer : recipe.layers) std::visit([&s](const auto& l) { add(s, l); }, layer);
    return toPcm(std::move(s));
}

std::vector<std::uint8_t> wavBytes(const PcmClip& clip) {
    const auto dataSize = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataSize);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes and a value
    // of 236.
    put32(b, 36 + dataSize);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second: one channel of two bytes, so 88200 at 44100 Hz.
    put32(b, static_cast<std::uint32_t>(clip.sampleRate * 2));
    put16(b, 2);   // block align
    put16(b, 16);  // bits per sample
    putTag(b, "data");
    put32(b, dataSize);
    // The cast keeps the two's complement bits, so -1 is written as FF FF.
    for (std::int16_t v : clip.samples) put16(b, static_cast<std::uint16_t>(v));
    return b;
}

}  // namespace platform
