// Loading a synthesised clip through an in-memory WAV image (SDL converts and copies it).
#include "platform/audio/sdl/MixChunk.h"

namespace platform {

MixChunk MixChunk::fromClip(const PcmClip& clip) {
    const std::vector<std::uint8_t> wav = wavBytes(clip);
    MixChunk c;
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (rw) c.chunk_.reset(Mix_LoadWAV_RW(rw, 1));
    return c;
}

}  // namespace platform
