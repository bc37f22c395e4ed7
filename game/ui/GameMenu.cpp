// The HUD's labels, bars and supply panel.
#include "game/ui/GameMenu.h"

#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/SupplyManager.h"
#include "platform/core/Engine.h"

namespace game {

std::string GameMenu::LevelTitle(int level) {
    std::string title = "第";
    title += std::to_string(level);
    title += "关";
    return title;
}

void GameMenu::SetLevelText(int level) {
    if (levelText) levelText->text = LevelTitle(level);
}

void GameMenu::SetCoinText(int coin) {
    if (coinText) coinText->text = std::to_string(coin);
}

void GameMenu::SetEnemiesTotal(int enemiesTotal) {
    if (enemiesTotalText) enemiesTotalText->text = std::to_string(enemiesTotal);
}

void GameMenu::SetPlayerHPFill(float hp) {
    if (playHPFill) playHPFill->setValue(hp);
}

void GameMenu::ActiveSegment(int level) {
    for (std::size_t k = 0; k < segmentList.size(); ++k)
        if (segmentList[k].bulletRoot) segmentList[k].bulletRoot->setActive(static_cast<int>(k) < level);
}

void GameMenu::ShowProcessingInWave(int waveIndex, float processing) {
    if (waveIndex < 0 || waveIndex >= static_cast<int>(segmentList.size())) return;
    const SegmentProcess& bar = segmentList[static_cast<std::size_t>(waveIndex)];
    if (bar.bulletProcessing) bar.bulletProcessing->setFillAmount(processing);
}

void GameMenu::HideSupplyItemRoot() {
    if (itemRoot) itemRoot->setActive(false);
}

// The panel opens at the end of a walk and the game waits in SUPPLY; closing it (with or without
// a reward) loads what the player carries and puts the avatar in cover for the segment's waves.
void GameMenu::ShowSupply(bool show) {
    if (supplyPanel) supplyPanel->setActive(show);
    if (show) return;
    if (itemRoot) itemRoot->setActive(true);
    GameManager* gm = GameManager::instance;
    if (!gm) {
        engine().log().line("GameMenu: the supply panel closed without a GameManager in the scene");
        return;
    }
    if (gm->supplyManager) gm->supplyManager->LoadSupply();
    // Filling the weapon bar and arming its first gun join here together with the on-foot guns,
    // and the first-play guide with them.
    if (Player* player = gm->player.get()) {
        player->InitSupply();
        player->ActiveWave();
    }
}

void GameMenu::describe(platform::Fields<GameMenu>& f) {
    f.field("levelText", &GameMenu::levelText);
    f.field("coinText", &GameMenu::coinText);
    f.field("enemiesTotalText", &GameMenu::enemiesTotalText);
    f.field("playHPFill", &GameMenu::playHPFill);
    f.field("segmentList", &GameMenu::segmentList);
    f.field("weaponSlotList", &GameMenu::weaponSlotList);
    f.field("itemRoot", &GameMenu::itemRoot);
    f.field("supplyPanel", &GameMenu::supplyPanel);
    f.field("guidePanel", &GameMenu::guidePanel);
    f.field("coinEffect", &GameMenu::coinEffect);
    f.field("hatEffect", &GameMenu::hatEffect);
    f.field("shieldEffect", &GameMenu::shieldEffect);
    f.op("HideSupplyItemRoot", &GameMenu::HideSupplyItemRoot);
    f.op("CloseSupply", &GameMenu::CloseSupply);
}

RIDGELINE_COMPONENT(GameMenu)

}  // namespace game
