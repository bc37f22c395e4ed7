// The holder of the game's sound sources.
#include "game/ui/AudioManager.h"

#include "platform/audio/AudioSource.h"

namespace game {

AudioManager* AudioManager::instance = nullptr;

void AudioManager::Play(const platform::Ref<platform::AudioSource>& source) {
    if (source) source->play();
}

void AudioManager::PlayGun(int weaponID) const {
    if (weaponID < 0 || weaponID >= static_cast<int>(gunAudio.size())) return;
    Play(gunAudio[static_cast<std::size_t>(weaponID)]);
}

void AudioManager::onCreate() { instance = this; }

void AudioManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioManager::describe(platform::Fields<AudioManager>& f) {
    f.field("bombAudio", &AudioManager::bombAudio);
    f.field("carBomb", &AudioManager::carBomb);
    f.field("vitory", &AudioManager::vitory);
    f.field("lose", &AudioManager::lose);
    f.field("supply", &AudioManager::supply);
    f.field("gunAudio", &AudioManager::gunAudio);
}

RIDGELINE_COMPONENT(AudioManager)

}  // namespace game
