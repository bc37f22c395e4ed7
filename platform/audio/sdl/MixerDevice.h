// Owns the open SDL2_mixer device (and the SDL audio subsystem under it). Private to the SDL
// audio backend.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Log;

class MixerDevice {
public:
    // Opens the default device, or SDL's dummy driver when there is none (one log line);
    // nullopt, with one log line, when neither opens.
    static std::optional<MixerDevice> open(const Log& log);

    MixerDevice(MixerDevice&& other) noexcept;
    MixerDevice& operator=(MixerDevice&& other) noexcept;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;
    ~MixerDevice();

    int sampleRate() const { return sampleRate_; }
    const std::string& driver() const { return driver_; }

private:
    MixerDevice(int sampleRate, std::string driver) : sampleRate_(sampleRate), driver_(std::move(driver)), owned_(true) {}
    void close();

    int sampleRate_ = 0;
    std::string driver_;
    bool owned_ = false;
};

}  // namespace platform
