// The holder of the game's sound sources.
#include "game/ui/AudioManager.h"

#include "game/trace/EventBus.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace game {

// Plays the game's shared sounds through one component that the rest of the code reaches by
// `instance`. onCreate publishes it and ties sounds to button clicks and to three game events;
// onDestroy undoes this. Play skips a source that is not set.
AudioManager* AudioManager::instance = nullptr;

void AudioManager::Play(const platform::Ref<platform::AudioSource>& source) {
    if (source) source->play();
}

void AudioManager::PlayGun(int weaponID) const {
    // Checked before the cast, since -1 as a size_t would be a huge index.
    if (weaponID < 0 || weaponID >= static_cast<int>(gunAudio.size())) return;
    Play(gunAudio[static_cast<std::size_t>(weaponID)]);
}

void AudioManager::onCreate() {
    instance = this;
    // Captures nothing and reads instance at each click, so it holds no pointer to one component.
    engine().service<platform::UiSystem>().setClickObserver([] {
        if (instance) Play(instance->click);
    });
    listen<events::ShotLanded>(engine(), this, [this](const events::ShotLanded&) { Play(hit); });
    listen<events::PlayerHit>(engine(), this, [this](const events::PlayerHit&) { Play(hurt); });
    listen<events::EnemyDead>(engine(), this, [this](const events::EnemyDead&) { Play(enemyDown); });
}

void AudioManager::onDestroy() {
    engine().service<EventBus>().forget(this);
    // If a second manager was created after this one, instance and the click observer belong to it
    // and must survive this destruction.
    if (instance != this) return;
    instance = nullptr;
    engine().service<platform::UiSystem>().setClickObserver({});
}

void AudioManager::describe(platform::Fields<AudioManager>& f) {
    f.field("bombAudio", &AudioManager::bombAudio);
    f.field("carBomb", &AudioManager::carBomb);
    f.field("vitory", &AudioManager::vitory);
    f.field("lose", &AudioManager::lose);
    f.field("supply", &AudioManager::supply);
    f.field("hurt", &AudioManager::hurt);
    f.field("enemyDown", &AudioManager::enemyDown);
    f.field("hit", &AudioManager::hit);
    f.field("click", &AudioManager::click);
    f.field("rotor", &AudioManager::rotor);
    f.field("gunAudio", &AudioManager::gunAudio);
}

RIDGELINE_COMPONENT(AudioManager)

}  // namespace game
