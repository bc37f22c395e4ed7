// The SDL2_mixer backend: opens the audio device (or SDL's dummy driver when there is none),
// loads every sound of the sound bank and plays them on free channels with volume and pan. Only the
// audio service includes this; no SDL type shows here.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace platform {

class Log;

class SdlAudioBackend : public AudioBackend {
public:
    // A playing backend, or nullptr (with one log line) when not even the dummy driver opens.
    static std::unique_ptr<SdlAudioBackend> open(const Log& log);
    ~SdlAudioBackend() override;

    void play(const PlayRequest& request) override;
    std::string_view name() const override;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy" ...).
    std::string_view driver() const;

private:
    struct Device;
    explicit SdlAudioBackend(std::unique_ptr<Device> device);
    std::unique_ptr<Device> device_;
};

}  // namespace platform
