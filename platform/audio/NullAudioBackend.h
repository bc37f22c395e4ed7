// The silent backend: keeps the latest of what it was asked to play, so tests can look at
// volumes and pans; a long headless run keeps no more than that (Audio counts them all).
#pragma once

#include <deque>

#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kKept = 256;

    void play(const PlayRequest& request) override {
        plays_.push_back(request);
        if (plays_.size() > kKept) plays_.pop_front();
    }
    std::string_view name() const override { return "null"; }
    // The latest kKept plays, oldest first.
    const std::deque<PlayRequest>& plays() const { return plays_; }

private:
    std::deque<PlayRequest> plays_;
};

}  // namespace platform
