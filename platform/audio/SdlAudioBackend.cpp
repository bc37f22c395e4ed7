// The SDL2_mixer backend: a device, one chunk per synthesised sound, and channel volume and
// panning set on each play.
#include "platform/audio/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SpatialMix.h"
#include "platform/audio/sdl/MixChunk.h"
#include "platform/audio/sdl/MixerDevice.h"
#include "platform/core/Log.h"

namespace platform {

// Members in this order: the chunks go before the device closes.
struct SdlAudioBackend::Device {
    // The mixer is declared first so that it is destroyed last, since a chunk must be freed while
    // SDL_mixer is still open.
    MixerDevice mixer;
    std::map<std::string, MixChunk, std::less<>> chunks;
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(const Log& log) {
    std::optional<MixerDevice> mixer = MixerDevice::open(log);
    if (!mixer) return nullptr;
    auto device = std::make_unique<Device>(Device{std::move(*mixer), {}});
    // synthesize returns an empty clip for a rate that is not positive, so a device reporting none
    // gets 44100 Hz.
    const int rate = device->mixer.sampleRate() > 0 ? device->mixer.sampleRate() : 44100;
    const SoundBank& bank = SoundBank::instance();
    for (const std::string& name : bank.names()) {
        MixChunk chunk = MixChunk::fromClip(synthesize(*bank.find(name), rate));
        if (!chunk) {
            log.line("audio: could not load the sound \"" + name + "\" (" + SDL_GetError() + ")");
            continue;
        }
        // A sound that failed to load is left out of the map, so play finds nothing for its name
        // and stays silent while the others work.
        device->chunks.emplace(name, std::move(chunk));
    }
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(device)));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {}

SdlAudioBackend::~SdlAudioBackend() = default;

void SdlAudioBackend::play(const PlayRequest& request) {
    const auto it = device_->chunks.find(request.clip);
    if (it == device_->chunks.end()) return;
    // Spatial gain may exceed 1, so it is clamped before scaling: 0.5 gives 64 of 128. A gain that
    // rounds to 0 returns before it takes up a channel.
    const int volume = static_cast<int>(std::lround(std::clamp(request.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (volume == 0) return;
    const int channel = Mix_PlayChannel(-1, it->second.get(), 0);
    if (channel < 0) return;  // every channel busy: this one is dropped
    // The channel is known only once the mixer has picked one, and it keeps the volume of its
    // previous sound, so volume is set after the start on each play.
    Mix_Volume(channel, volume);
    const ChannelLevels levels = channelLevels(request.pan);
    // A pan of 0.8 gives levels 0.2 and 1, sent as 51 and 255.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(levels.left * 255)),
                   static_cast<Uint8>(std::lround(levels.right * 255)));
}

std::string_view SdlAudioBackend::name() const { return "sdl"; }

std::string_view SdlAudioBackend::driver() const { return device_->mixer.driver(); }

}  // namespace platform
