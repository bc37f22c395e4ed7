// The silent backend: keeps the latest of what it was asked to play, so tests can look at
// volumes and pans. What it keeps is bounded: a headless run of a thousand levels plays
// hundreds of thousands of sounds.
#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kKept = 256;  // at least this many of the latest

    void play(const PlayRequest& request) override {
        if (plays_.size() >= 2 * kKept) plays_.erase(plays_.begin(), plays_.end() - kKept);
        plays_.push_back(request);
    }
    std::string_view name() const override { return "null"; }
    const std::vector<PlayRequest>& plays() const { return plays_; }

private:
    std::vector<PlayRequest> plays_;
};

}  // namespace platform
