// The heads-up display of a running level: title, coins, enemies left, health slider, one bar
// per segment, and the supply panel that opens at the end of every segment's walk.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/ui/SegmentProcess.h"
#include "game/ui/WeaponSlot.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Routine.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace game {

class GunCatalogue;
class ShootController;

class GameMenu : public platform::Component {
public:
    platform::Ref<platform::Label> levelText;
    platform::Ref<platform::Label> coinText;
    platform::Ref<platform::Label> enemiesTotalText;
    platform::Ref<platform::Slider> playHPFill;
    std::vector<SegmentProcess> segmentList;
    std::vector<int> gunSlotData;  // run time
    std::vector<WeaponSlot> weaponSlotList;
    platform::Ref<GunCatalogue> catalogue;  // what the bar's items show
    platform::Ref<platform::SceneObject> itemRoot;
    platform::Ref<platform::SceneObject> supplyPanel;
    platform::Ref<platform::SceneObject> guidePanel;
    platform::TemplateRef coinEffect, hatEffect, shieldEffect;  // each may be empty

    void SetLevelText(int level);
    void SetCoinText(int coin);
    void SetEnemiesTotal(int enemiesTotal);
    void SetPlayerHPFill(float hp);
    void ActiveSegment(int level);
    void ShowProcessingInWave(int waveIndex, float processing);
    void HideSupplyItemRoot();
    void ShowSupply(bool show);
    void LoadWeaponSupply();
    void SelectWeapon(int _index);
    platform::Routine HideGuidePanel();

    static constexpr float kGuideSeconds = 3;

    // The supply panel's bonuses: a native entry each (a video of the native SDK, then the grant
    // 0.1 s after its SUCC), and for the helmet and the shield an ad-network entry as well (an ad
    // network's video first, whose reward calls the native entry).
    void GetCoin();
    void GetHat();
    void GetShield();
    void GetHatRW();
    void GetShieldRW();
    platform::Routine ShowVideoCbk(std::function<void()> action);
    // The rewarded bonuses whose request waits for its answer (see RequestRewardedVideo).
    std::set<std::string, std::less<>> pendingBonuses;
    static constexpr int kBonusCoins = 100;

    // The panel's close control (no reward): ShowSupply(false).
    void CloseSupply() { ShowSupply(false); }

    static void describe(platform::Fields<GameMenu>& f);

    // The level's title ("第3关") on a label.
    static void ShowLevelTitle(platform::Label& label, int level);

private:
    void LoadSlotData();
    void GrantCoin();
    void GrantHat();
    void GrantShield();
    // The grants' first two steps: the effect at the avatar, and the supply sound.
    void SupplyEffect(const platform::TemplateRef& effect);
    void CloseSupplyForGrant();
    void SetWeaponSlot(int _value, WeaponSlot& slot);
    // A "weapon_bar" trace event: the guns of the shown items, the selected item, the gun armed.
    void TraceWeaponBar(int selected, const ShootController* shooter) const;
};

}  // namespace game
