// GameManager: the hub of one play of one level. At its creation it loads the saved level and
// sets everything up; every frame it turns the pointer into cover and shoot changes; it takes
// the enemies' damage to the player, shakes the camera and runs the win and death sequences.
#pragma once

#include <optional>

#include <functional>
#include <set>
#include <string>

#include "game/flow/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace game {

class CameraBehaviour;
class GameCamera;
class GameLevelData;
class GameMenu;
class OpenScene;
class Player;
class SupplyManager;
class UIManager;

class GameManager : public platform::Component {
public:
    static GameManager* instance;
    // The flow controller in play. The avatar, the camera and a level's objects live beside it
    // and run only while it does, and its references are checked at load, so per-frame code
    // takes it and them as given.
    static GameManager& current() { return *instance; }

    GAME_STATE currentGameState = GAME_STATE::READY;  // changed through SetState
    platform::Ref<CameraBehaviour> cameraBehavior;
    platform::Ref<Player> player;
    platform::Ref<GameCamera> camScript;
    platform::Ref<OpenScene> openScene;
    int totalLevel = 0;
    platform::Ref<GameLevelData> levelData;
    platform::Ref<UIManager> uiManager;
    platform::Ref<SupplyManager> supplyManager;
    platform::Ref<platform::SceneObject> winEffect;
    platform::Ref<platform::Transform> camRoot;
    float playerHPMax = 0;
    float currentPlayerHP = 0;
    float currentHat = 0;
    float currentShield = 0;

    // Why the level could not be loaded, when not even level 1 could be; empty otherwise. The
    // executable stops on it.
    std::string loadFailure;

    // Every change of the game state goes through here.
    void SetState(GAME_STATE to);
    int GetCurrentLevel();
    void LoadLevel();
    void InitCamera();
    void ShowCoinUI();
    void UpdatePlayerHP();
    void UpdateHat();
    void UpdateShield();
    // The helmet's and the shield's pools, as shares of the level's health; both refill together.
    static constexpr float kHelmetShare = 0.25f;
    static constexpr float kShieldShare = 0.5f;
    void ResetSupply();
    // `from`: where the hit came from (the enemy's muzzle), for the hit-direction mark.
    void AddDamageToPlayer(float damage, std::optional<platform::Vec3> from = std::nullopt);
    // The shake of every blast: an explosive object's, an enemy rocket's.
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kShakeMagnitude = 0.2f;
    void CamShake();
    platform::Routine CamShakeIE(float duration, float magnitude);
    void TapToPlay();
    void PlayerShootingRunMode();
    void PlayerShootingCarMode();
    bool IsPointerOverUIObject() const;
    void UpdateEnemiesStatus();
    void GameWin();
    platform::Routine ShowWin();
    void GameOver();
    platform::Routine ShowGameOver();
    // False when the coins could not be saved (then none were added).
    bool AddBonusCoin(int _coin);
    void NextLevel();

    // The result screens' bonuses: continue after death and five times the level reward, each
    // with its native entry (the grant 0.1 s after the native video's SUCC) and its ad-network
    // entry (an ad network's video first, whose reward calls the native entry).
    void ContinuesToPlay();
    void ContinuesBtn();
    void X5Reward();
    void X5RewardBtn();
    platform::Routine ShowVideoCbk(std::function<void()> action);
    // The rewarded bonuses whose request waits for its answer (see RequestRewardedVideo).
    std::set<std::string, std::less<>> pendingBonuses;

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

    static void describe(platform::Fields<GameManager>& f);

private:
    GameMenu* gameMenu() const;
    bool LoadLevelNumber(int level, std::string& problem);
    void TakeDamageInLayers(float damage);
    void GrantContinue();
    void GrantX5();

    bool playingLevelOneInstead_ = false;  // the stored level could not be loaded
};

}  // namespace game
