// The win screen's labels, sound and coin effect, filled once when it first shows.
#include "game/ui/GameWin.h"

#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/ui/AudioManager.h"
#include "game/ui/GameMenu.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace game {

// Runs at the screen's first activation, inside the win routine's switch to it: the level number
// and the balance are read before the routine adds the reward and stores the next level.
void GameWin::onCreate() {
    if (AudioManager::instance) AudioManager::Play(AudioManager::instance->vitory);
    GameManager* gm = GameManager::instance;
    if (gm && gm->levelData && rewardCoinText) {
        std::string reward = "+";
        reward += std::to_string(gm->levelData->reward);
        rewardCoinText->text = reward;
    }
    if (gm && levelText) GameMenu::ShowLevelTitle(*levelText, gm->GetCurrentLevel());
    if (coinText) coinText->text = std::to_string(engine().store().get(SaveKeys::Coin));
    startRoutine(ShowCoinEffect());
}

platform::Routine GameWin::ShowCoinEffect() {
    co_await platform::wait(1.0f);
    if (coinEffect) coinEffect->setActive(true);
}

void GameWin::describe(platform::Fields<GameWin>& f) {
    f.field("rewardCoinText", &GameWin::rewardCoinText);
    f.field("coinText", &GameWin::coinText);
    f.field("levelText", &GameWin::levelText);
    f.field("coinEffect", &GameWin::coinEffect);
}

RIDGELINE_COMPONENT(GameWin)

}  // namespace game
