// Opening and closing the mixer device, with the fall-back to the dummy driver.
#include "platform/audio/sdl/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

// The limit on sounds heard at once: with 32 playing, the backend drops the next one.
constexpr int kChannels = 32;

bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undoes the init above, so a failed try leaves nothing open and the next one starts the
        // subsystem afresh with the driver hint then in force.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::optional<MixerDevice> MixerDevice::open(const Log& log) {
    if (!tryOpen()) {
        // Copied now because the second try can overwrite SDL's error text.
        const std::string why = SDL_GetError();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!tryOpen()) {
            log.line("audio: no audio device (" + why + ") and no dummy driver (" + SDL_GetError() +
                     "): sound is off");
            return std::nullopt;
        }
        log.line("audio: no audio device (" + why + "): playing silently");
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks what was really opened, as the device's rate may differ from the one requested.
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    // A std::string cannot be built from a null pointer, hence the empty name.
    return MixerDevice(rate, driver ? driver : "");
}

MixerDevice::MixerDevice(MixerDevice&& other) noexcept
    : sampleRate_(other.sampleRate_), driver_(std::move(other.driver_)), owned_(other.owned_) {
    // The moved-from object must not close the device its new owner is using.
    other.owned_ = false;
}

MixerDevice& MixerDevice::operator=(MixerDevice&& other) noexcept {
    if (this != &other) {
        // Releases the device held so far before its fields are overwritten.
        close();
        sampleRate_ = other.sampleRate_;
        driver_ = std::move(other.driver_);
        owned_ = other.owned_;
        other.owned_ = false;
    }
    return *this;
}

MixerDevice::~MixerDevice() { close(); }

void MixerDevice::close() {
    if (!owned_) return;
    // Cleared first so that a repeated call does nothing. The steps below then undo the opening in
    // reverse: stop playback, close the mixer, quit the subsystem.
    owned_ = false;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
