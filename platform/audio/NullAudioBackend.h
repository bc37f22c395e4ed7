// The silent backend: keeps what it was asked to play, so tests can look at volumes and pans.
#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudioBackend : public AudioBackend {
public:
    void play(const PlayRequest& request) override { plays_.push_back(request); }
    std::string_view name() const override { return "null"; }
    const std::vector<PlayRequest>& plays() const { return plays_; }

private:
    std::vector<PlayRequest> plays_;
};

}  // namespace platform
