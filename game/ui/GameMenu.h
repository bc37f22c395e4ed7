// The heads-up display of a running level: title, coins, enemies left, health slider, one bar
// per segment, and the supply panel that opens at the end of every segment's walk.
#pragma once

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

    // The panel's close control (no reward): ShowSupply(false).
    void CloseSupply() { ShowSupply(false); }
    // The weapon bar's item buttons, each with its own position in the bar.
    void SelectWeapon0() { SelectWeapon(0); }
    void SelectWeapon1() { SelectWeapon(1); }
    void SelectWeapon2() { SelectWeapon(2); }
    void SelectWeapon3() { SelectWeapon(3); }

    static void describe(platform::Fields<GameMenu>& f);

    // "第" + level + "关".
    static std::string LevelTitle(int level);

private:
    void LoadSlotData();
    void SetWeaponSlot(int _value, WeaponSlot& slot);
    // A "weapon_bar" trace event: the guns of the shown items, the selected item, the gun armed.
    void TraceWeaponBar(int selected, const ShootController* shooter) const;
};

}  // namespace game
