// The flow controller: start-up, pointer handling per frame, damage to the player, the camera
// shake and the win and death sequences.
#include "game/flow/GameManager.h"

#include <algorithm>
#include <climits>

#include "game/camera/CameraBehaviour.h"
#include "game/camera/GameCamera.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/LevelChecker.h"
#include "game/flow/SaveKeys.h"
#include "game/player/AnimatorController.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealthBar.h"
#include "game/services/AdsControl.h"
#include "game/services/RewardedVideo.h"
#include "game/trace/EventBus.h"
#include "game/trace/ScreenTrace.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/GameMenu.h"
#include "game/ui/HudWatch.h"
#include "game/ui/OpenScene.h"
#include "game/ui/SupplyManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace game {

using platform::Routine;

GameManager* GameManager::instance = nullptr;

void GameManager::onCreate() {
    engine().time().targetFrameRate = 60;
    instance = this;
    engine().service<HudWatch>();
    engine().service<ScreenTrace>();
    if (openScene) openScene->OpenSceneAnimation();
    currentGameState = GAME_STATE::READY;
    raise(engine(), events::StateChanged{std::nullopt, platform::enumName(currentGameState)});
    if (GameMenu* menu = gameMenu()) menu->SetLevelText(GetCurrentLevel());
    if (uiManager) uiManager->ShowStartMenu(true);
    LoadLevel();
    if (!levelData) return;  // nothing to play; loadFailure says why
    levelData->Init();
    if (player) player->Init();
    InitCamera();
    playerHPMax = currentPlayerHP = levelData->playerHP;
    ResetSupply();
    if (GameMenu* menu = gameMenu()) menu->ActiveSegment(static_cast<int>(levelData->levelSegmentList.size()));
    UpdateEnemiesStatus();
    ShowCoinUI();
    if (levelData->currentLevelType == levelType::PLAYER_CAR)
        if (GameMenu* menu = gameMenu()) menu->HideSupplyItemRoot();
}

void GameManager::SetState(GAME_STATE to) {
    if (to == currentGameState) return;
    const GAME_STATE from = currentGameState;
    currentGameState = to;
    raise(engine(), events::StateChanged{platform::enumName(from), platform::enumName(to)});
}

void GameManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {

// The level to play next, read from the store or from inside a save.
template <typename Keys>
int storedLevelIn(Keys& keys, int totalLevel) {
    const int stored = keys.get(SaveKeys::CurrentLevel);
    if (stored == 0) return 1;
    if (stored >= 1 && stored <= totalLevel) return stored;
    // Past the last level (or a damaged value): play starts again at level 1.
    keys.set(SaveKeys::CurrentLevel, 1);
    return 1;
}

// The level in play: level 1 when it stands in for a stored level that could not be loaded.
template <typename Keys>
int currentLevelIn(Keys& keys, int totalLevel, bool playingLevelOneInstead) {
    return playingLevelOneInstead ? 1 : storedLevelIn(keys, totalLevel);
}

}  // namespace

int GameManager::GetCurrentLevel() {
    if (playingLevelOneInstead_) return 1;
    platform::SettingsStore& store = engine().store();
    const int stored = store.get(SaveKeys::CurrentLevel);
    const int level = storedLevelIn(store, totalLevel);
    // The repair is written once, so this line comes once too.
    if (stored != 0 && level != stored)
        engine().log().line("\"CurrentLevel\" " + std::to_string(stored) + " is outside 1 to " +
                            std::to_string(totalLevel) + ": level 1 is played and stored");
    return level;
}

void GameManager::LoadLevel() {
    const int level = GetCurrentLevel();
    std::string problem;
    if (LoadLevelNumber(level, problem)) return;
    if (level != 1) {
        engine().log().line(problem + "; playing level 1 instead");
        if (LoadLevelNumber(1, problem)) {
            // Level 1 throughout: its title, its reward, and a win stores level 2. The stored
            // level stays as it was until then.
            playingLevelOneInstead_ = true;
            if (GameMenu* menu = gameMenu()) menu->SetLevelText(1);
            return;
        }
    }
    engine().log().line(problem);
    loadFailure = problem;
}

bool GameManager::LoadLevelNumber(int level, std::string& problem) {
    const std::string resource = "levels/Level" + std::to_string(level);
    std::string error;
    const auto levelTemplate = engine().loader().loadTemplate(resource, &error);
    if (!levelTemplate) {
        problem = error;
        return false;
    }
    const auto problems = checkLevel(engine().loader(), resource);
    if (!problems.empty()) {
        problem = problems.front().line() + " (the level is refused)";
        return false;
    }
    platform::SceneObject* root = engine().instantiate(*levelTemplate);
    levelData = root ? root->getComponent<GameLevelData>() : nullptr;
    raise(engine(), events::LevelLoaded{engine().currentSceneName(), level});
    return true;
}

void GameManager::InitCamera() {
    if (!cameraBehavior) return;
    if (levelData->currentLevelType == levelType::PLAYER_CAR)
        cameraBehavior->SwitchJeepShot();
    else
        cameraBehavior->SwitchReady();
}

void GameManager::ShowCoinUI() {
    if (GameMenu* menu = gameMenu()) menu->SetCoinText(engine().store().get(SaveKeys::Coin));
}

void GameManager::UpdatePlayerHP() {
    GameMenu* menu = gameMenu();
    if (menu && menu->playHPFill) menu->playHPFill->setValue(currentPlayerHP / playerHPMax);
}

void GameManager::UpdateHat() {
    if (!supplyManager || supplyManager->hasHat != 1) return;
    if (player && player->shieldBar && player->shieldBar->greenBar)
        player->shieldBar->greenBar->setFillAmount(currentHat / (playerHPMax * kHelmetShare));
}

void GameManager::UpdateShield() {
    if (!supplyManager || supplyManager->hasShied != 1) return;
    if (player && player->shieldBar && player->shieldBar->redBar)
        player->shieldBar->redBar->setFillAmount(currentShield / (playerHPMax * kShieldShare));
}

void GameManager::ResetSupply() {
    if (!levelData) return;
    currentHat = kHelmetShare * levelData->playerHP;
    currentShield = kShieldShare * levelData->playerHP;
}

void GameManager::AddDamageToPlayer(float damage, std::optional<platform::Vec3> from) {
    TakeDamageInLayers(damage);
    raise(engine(), events::PlayerHit{damage, currentHat, currentShield, currentPlayerHP, from});
    if (currentPlayerHP > 0 && player && player->animatorController) player->animatorController->Flinch();
}

// Each layer takes the whole damage of the hit; what empties a layer goes on whole to the next.
void GameManager::TakeDamageInLayers(float damage) {
    const bool hasHat = supplyManager && supplyManager->hasHat == 1;
    const bool hasShied = supplyManager && supplyManager->hasShied == 1;
    if (hasHat && currentHat > 0) {
        currentHat -= damage;
        UpdateHat();
        if (currentHat > 0) return;
    }
    if (hasShied && currentShield > 0) {
        currentShield -= damage;
        UpdateShield();
        if (currentShield > 0) return;
    }
    if (player && player->shieldBar) player->shieldBar->object().setActive(false);
    currentPlayerHP -= damage;
    if (currentPlayerHP <= 0) {
        currentPlayerHP = 0;
        SetState(GAME_STATE::DEAD);
        startRoutine(ShowGameOver());
    }
    UpdatePlayerHP();
}

void GameManager::CamShake() { startRoutine(CamShakeIE(kShakeSeconds, kShakeMagnitude)); }

Routine GameManager::CamShakeIE(float duration, float magnitude) {
    if (!camRoot) co_return;
    const platform::Vec3 saved = camRoot->position();
    raise(engine(), events::Camera{.what = "shake_start", .duration = duration, .magnitude = magnitude});
    float elapsed = 0;
    while (elapsed < duration) {
        const float r1 = engine().random().range(-1, 1);
        const float r2 = engine().random().range(-1, 1);
        if (!camRoot) co_return;
        camRoot->setPosition({r1 * magnitude, r2 * magnitude, saved.z});
        elapsed += engine().time().dt;
        co_await platform::nextFrame();
    }
    if (camRoot) camRoot->setPosition(saved);
    raise(engine(), events::Camera{.what = "shake_end"});
}

void GameManager::TapToPlay() {
    if (!levelData) return;
    if (levelData->currentLevelType == levelType::PLAYER_CAR) {
        SetState(GAME_STATE::SHOOTING);
    } else if (levelData->currentLevelType == levelType::PLAYER_RUN) {
        SetState(GAME_STATE::PLAYER_MOVING);
        if (player) player->StartSpawnMove();
    } else {
        return;
    }
    levelData->ActiveEnemies();
    if (uiManager) uiManager->ShowStartMenu(false);
    raise(engine(), events::PlayStarted{GetCurrentLevel()});
}

void GameManager::onUpdate() {
    if (!levelData) return;
    if (IsPointerOverUIObject()) {
        // Presses on a button never lean out, but a finger lifted over one still takes cover: the
        // avatar must not stay out under fire, not shooting, until the next press.
        if (levelData->currentLevelType == levelType::PLAYER_RUN && currentGameState == GAME_STATE::SHOOTING &&
            !engine().service<platform::Input>().pointerHeld()) {
            SetState(GAME_STATE::COVER);
            if (player) player->Cover();
        }
        return;
    }
    if (levelData->currentLevelType == levelType::PLAYER_CAR)
        PlayerShootingCarMode();
    else if (levelData->currentLevelType == levelType::PLAYER_RUN)
        PlayerShootingRunMode();
}

void GameManager::PlayerShootingRunMode() {
    const platform::Input& input = engine().service<platform::Input>();
    switch (currentGameState) {
        case GAME_STATE::SUPPLY:
            if (player) player->Cover();
            break;
        case GAME_STATE::COVER:
            if (player) player->Cover();
            if (input.pointerHeld()) {
                SetState(GAME_STATE::SHOOTING);
                // Out of cover at once: the gun's first shot may come early in the next frame,
                // before this step runs again, and it must leave from the leaned-out muzzle.
                if (player) player->Fire();
            }
            break;
        case GAME_STATE::SHOOTING:
            if (player) player->Fire();
            // No finger on the screen means cover, also when a continue brought the avatar back
            // leaned out with nobody holding on.
            if (!input.pointerHeld()) SetState(GAME_STATE::COVER);
            break;
        case GAME_STATE::READY:
        case GAME_STATE::PLAYER_MOVING:
        case GAME_STATE::WIN:
        case GAME_STATE::DEAD:
            break;
    }
}

void GameManager::PlayerShootingCarMode() {
    const platform::Input& input = engine().service<platform::Input>();
    switch (currentGameState) {
        case GAME_STATE::SUPPLY:
            if (player) player->Cover();
            break;
        case GAME_STATE::COVER:
            if (input.pointerDown()) SetState(GAME_STATE::SHOOTING);
            break;
        case GAME_STATE::SHOOTING:
            if (input.pointerUp()) SetState(GAME_STATE::COVER);
            break;
        case GAME_STATE::READY:
        case GAME_STATE::PLAYER_MOVING:
        case GAME_STATE::WIN:
        case GAME_STATE::DEAD:
            break;
    }
}

bool GameManager::IsPointerOverUIObject() const {
    const platform::Vec2 at = engine().service<platform::Input>().pointerPosition();
    const auto hits = engine().service<platform::UiSystem>().raycast(at);
    return std::any_of(hits.begin(), hits.end(), [](const platform::UiHit& h) { return h.hasButton(); });
}

void GameManager::UpdateEnemiesStatus() {
    GameMenu* menu = gameMenu();
    if (!menu || !levelData) return;
    const GameLevelData& level = *levelData;
    menu->SetEnemiesTotal(level.currentEnemyInSegment);
    const int segments = static_cast<int>(level.levelSegmentList.size());
    for (int i = 0; i < segments; ++i) {
        if (i < level.currentSegment) {
            menu->ShowProcessingInWave(i, 1);
        } else if (i == level.currentSegment) {
            const float total = static_cast<float>(level.GetEnemiesTotalInSegment());
            const float left = static_cast<float>(level.currentEnemyInSegment);
            // A segment without enemies (refused by the checker) would divide 0 by 0.
            menu->ShowProcessingInWave(i, total > 0 ? (total - left) / total : 1.0f);
        } else {
            menu->ShowProcessingInWave(i, 0);
        }
    }
}

void GameManager::GameWin() {
    SetState(GAME_STATE::WIN);
    startRoutine(ShowWin());
}

Routine GameManager::ShowWin() {
    if (cameraBehavior) cameraBehavior->SwitchWin();
    if (winEffect) winEffect->setActive(true);
    if (player) player->WinAnimation();
    co_await platform::wait(2.0f);
    if (uiManager) uiManager->ShowWin();
    // The reward and the next level are saved together: a run killed here credits neither.
    int before = 0, after = 0;
    const bool saved = engine().store().update([&](platform::StoreTransaction& save) {
        before = save.get(SaveKeys::Coin);
        after = levelData ? save.add(SaveKeys::Coin, levelData->reward) : before;
        save.set(SaveKeys::CurrentLevel, currentLevelIn(save, totalLevel, playingLevelOneInstead_) + 1);
    });
    // Then the coins fly to the balance shown, which counts up to what was stored; a reward
    // that could not be saved flies nowhere.
    if (saved && uiManager && uiManager->coinFlight && after > before) uiManager->coinFlight->Play(before, after);
}

void GameManager::GameOver() {
    SetState(GAME_STATE::DEAD);
    startRoutine(ShowGameOver());
}

Routine GameManager::ShowGameOver() {
    if (cameraBehavior) cameraBehavior->SwitchDie();
    if (player) player->DieAnimation();
    co_await platform::wait(2.0f);
    if (uiManager) uiManager->ShowLose();
}

bool GameManager::AddBonusCoin(int _coin) {
    // Read and written back in one save, so a second game on the same data loses nothing; the
    // balance stops at the 32-bit limits instead of wrapping.
    return engine().store().update([_coin](platform::StoreTransaction& save) { save.add(SaveKeys::Coin, _coin); });
}

void GameManager::NextLevel() { engine().loadScene("main"); }

Routine GameManager::ShowVideoCbk(std::function<void()> action) {
    co_await platform::wait(0.1f);
    if (action) action();
}

void GameManager::ContinuesToPlay() { RequestRewardedVideo(*this, "continue", &GameManager::GrantContinue); }
void GameManager::X5Reward() { RequestRewardedVideo(*this, "x5", &GameManager::GrantX5); }

void GameManager::ContinuesBtn() {
    if (AdsControl* ads = AdsControl::Find(engine(), "GameManager: ContinuesBtn"))
        ads->ShowRWMediation(AdsControl::REWARD_TYPE::CONTINUE);
}

void GameManager::X5RewardBtn() {
    if (AdsControl* ads = AdsControl::Find(engine(), "GameManager: X5RewardBtn"))
        ads->ShowRWMediation(AdsControl::REWARD_TYPE::X5);
}

// Health comes back in full; helmet and shield keep what they had.
void GameManager::GrantContinue() {
    SetState(GAME_STATE::SHOOTING);
    if (cameraBehavior) cameraBehavior->Switch3RD();
    currentPlayerHP = playerHPMax;
    UpdatePlayerHP();
    if (player) player->Respawn();
    if (uiManager) uiManager->HideLose();
    raise(engine(), events::Bonus{"continue", "granted"});
}

// On top of the single reward the win routine has added, after the level number moved on: the
// reload starts the next level.
void GameManager::GrantX5() {
    // A damaged reward of over a fifth of the int range stops at its limit instead of wrapping.
    const long long five = levelData ? 5LL * levelData->reward : 0;
    const int coins = static_cast<int>(std::clamp<long long>(five, INT32_MIN, INT32_MAX));
    raise(engine(), events::Bonus{"x5", AddBonusCoin(coins) ? "granted" : "unsaved", coins});
    NextLevel();
}

GameMenu* GameManager::gameMenu() const { return uiManager ? uiManager->gameMenu.get() : nullptr; }

void GameManager::describe(platform::Fields<GameManager>& f) {
    f.priority(-100);  // the others read instance at their own creation
    f.required("cameraBehavior", &GameManager::cameraBehavior);
    f.required("player", &GameManager::player);
    f.required("camScript", &GameManager::camScript);
    f.field("openScene", &GameManager::openScene);
    f.field("totalLevel", &GameManager::totalLevel);
    f.required("uiManager", &GameManager::uiManager);
    f.required("supplyManager", &GameManager::supplyManager);
    f.field("winEffect", &GameManager::winEffect);
    f.field("camRoot", &GameManager::camRoot);
    f.op("TapToPlay", &GameManager::TapToPlay);
    f.op("GameWin", &GameManager::GameWin);
    f.op("GameOver", &GameManager::GameOver);
    f.op("CamShake", &GameManager::CamShake);
    f.op("ResetSupply", &GameManager::ResetSupply);
    f.op("NextLevel", &GameManager::NextLevel);
    f.op("ContinuesToPlay", &GameManager::ContinuesToPlay);
    f.op("ContinuesBtn", &GameManager::ContinuesBtn);
    f.op("X5Reward", &GameManager::X5Reward);
    f.op("X5RewardBtn", &GameManager::X5RewardBtn);
}

RIDGELINE_COMPONENT(GameManager)

}  // namespace game
