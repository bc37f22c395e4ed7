// Sound synthesis from recipes: a clip's length and the layers summed into it (noise bursts,
// falling thumps, decaying partials, notes), rendered, normalised and turned into 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Mono 16-bit samples.
struct PcmClip {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

namespace synth {

// Low-passed noise under an exponential decay (a crack, a hiss), from `start` seconds on.
struct NoiseBurst {
    std::uint32_t seed;
    float level, decay, smoothing, start = 0;
};
// Integrated noise under a decay: a deep roar.
struct Rumble {
    std::uint32_t seed;
    float level, decay;
};
// A sine whose pitch falls from `from` to `to` Hz under a decay.
struct Thump {
    float level, from, to, decay;
};
// A decaying sine with a 4 ms attack, from `start` seconds on.
struct Partial {
    float level, freq, decay, start = 0;
};
// One note: a soft-edged triangle, or a mellow square when `square`.
struct Note {
    float freq, start, length, level;
    bool square = false;
};
// A steady sine over the whole clip.
struct Hum {
    float level, freq;
};

}  // namespace synth

using SoundLayer = std::variant<synth::NoiseBurst, synth::Rumble, synth::Thump, synth::Partial, synth::Note, synth::Hum>;

// The layers are added in order: the same recipe always gives the same samples.
struct SoundRecipe {
    float seconds = 0;
    std::vector<SoundLayer> layers;
};

// The recipe at `sampleRate`, its peak brought to 0.9 and its last 10 ms faded; empty for a rate
// that is not positive.
PcmClip synthesize(const SoundRecipe& recipe, int sampleRate);

// A RIFF/WAVE file image of the clip (16-bit mono PCM), for loaders that read WAV.
std::vector<std::uint8_t> wavBytes(const PcmClip& clip);

}  // namespace platform
