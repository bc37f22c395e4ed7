// The game's sound sources, for every part of the game to play.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {
class AudioSource;
}

namespace game {

class AudioManager : public platform::Component {
public:
    static AudioManager* instance;

    platform::Ref<platform::AudioSource> bombAudio;
    platform::Ref<platform::AudioSource> carBomb;
    platform::Ref<platform::AudioSource> vitory;
    platform::Ref<platform::AudioSource> lose;
    platform::Ref<platform::AudioSource> supply;
    platform::Ref<platform::AudioSource> hurt;   // the avatar hit
    platform::Ref<platform::AudioSource> enemyDown;  // an enemy died (may be empty)
    platform::Ref<platform::AudioSource> hit;    // a shot of the player's landing on a target
    platform::Ref<platform::AudioSource> click;  // any button pressed
    platform::Ref<platform::AudioSource> rotor;  // a second of helicopter blades, repeated in flight
    std::vector<platform::Ref<platform::AudioSource>> gunAudio;  // by weapon id

    // Plays a source when it is set (sources are optional scene data).
    static void Play(const platform::Ref<platform::AudioSource>& source);
    // The shot sound of the gun with this weapon id; nothing for an id without a source.
    void PlayGun(int weaponID) const;

    void onCreate() override;
    void onDestroy() override;

    static void describe(platform::Fields<AudioManager>& f);
};

}  // namespace game
