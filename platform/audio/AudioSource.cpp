// AudioSource: plays its clip through the audio service.
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace platform {

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    Audio& audio = engine().service<Audio>();
    if (spatial) {
        // The position is read once, at the moment of the call, so a sound already playing does
        // not follow its object. The volume is passed on unscaled.
        audio.playClipAtPoint(clip.name, transform().position(), volume, &object());
    } else {
        audio.play(clip.name, volume, &object());
    }
}

RIDGELINE_COMPONENT(AudioSource)

}  // namespace platform
