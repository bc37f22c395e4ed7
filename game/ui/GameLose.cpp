// The lose screen's sound and balance, once per scene.
#include "game/ui/GameLose.h"

#include "game/flow/SaveKeys.h"
#include "game/ui/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace game {

// Once per scene: a continue hides the screen, and a second death shows it again silent and
// with the balance it showed first.
void GameLose::onStart() {
    if (AudioManager::instance) AudioManager::Play(AudioManager::instance->lose);
    if (coinText) coinText->text = std::to_string(engine().store().get(SaveKeys::Coin));
}

void GameLose::describe(platform::Fields<GameLose>& f) { f.field("coinText", &GameLose::coinText); }

RIDGELINE_COMPONENT(GameLose)

}  // namespace game
