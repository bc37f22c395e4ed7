// Owns one loaded SDL2_mixer sample. Private to the SDL audio backend.
#pragma once

#include <memory>

#include <SDL_mixer.h>

#include "platform/audio/SoundSynth.h"

namespace platform {

class MixChunk {
public:
    // Converts the clip to the device's format; an empty chunk when SDL cannot load it.
    static MixChunk fromClip(const PcmClip& clip);

    Mix_Chunk* get() const { return chunk_.get(); }
    explicit operator bool() const { return chunk_ != nullptr; }

private:
    struct Free {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    std::unique_ptr<Mix_Chunk, Free> chunk_;
};

}  // namespace platform
