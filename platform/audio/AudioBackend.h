// Where played sounds go: the SDL2_mixer device, or nowhere (headless, or without a device).
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct PlayRequest {
    std::string clip;
    float gain = 1;  // may exceed 1; backends clamp to what they can play
    float pan = 0;   // -1 left .. 1 right
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const PlayRequest& request) = 0;
    virtual std::string_view name() const = 0;
};

}  // namespace platform
