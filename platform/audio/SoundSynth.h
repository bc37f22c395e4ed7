// The game's sounds, made by our own code at start: the player's and the enemies' gunshots, a
// rocket launch, explosions, the car blast, the helicopter's blades, the avatar hurt, the hit
// tick, the win and lose jingles, the supply pick-up, the button click and the coin landing on
// the counter. No sound files are shipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Mono 16-bit samples.
struct PcmClip {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

// The length of the "rotor" clip: a helicopter in flight plays it again after this long.
inline constexpr float kRotorClipSeconds = 1.0f;

// Every clip name the game may use, in a fixed order.
const std::vector<std::string>& soundNames();
bool isSoundName(std::string_view name);

// The named clip at `sampleRate`; the same name always gives the same samples. Empty for an
// unknown name.
PcmClip synthesizeSound(std::string_view name, int sampleRate);

// A RIFF/WAVE file image of the clip (16-bit mono PCM), for loaders that read WAV.
std::vector<std::uint8_t> wavBytes(const PcmClip& clip);

}  // namespace platform
