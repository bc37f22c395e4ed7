// AudioSource: a sound the game plays by holding the source (the audio manager's gun, bomb and
// jingle sources). Flat by default; a spatial source is heard from its object's position.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1;
    bool spatial = false;

    // Plays the clip once; does nothing while the source is disabled or its object inactive,
    // or when it has no clip.
    void play();

    static void describe(Fields<AudioSource>& f) {
        f.field("clip", &AudioSource::clip);
        f.field("volume", &AudioSource::volume);
        f.field("spatial", &AudioSource::spatial);
        f.op("Play", &AudioSource::play);
    }
};

}  // namespace platform
