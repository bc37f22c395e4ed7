// The HUD's labels, bars and supply panel.
#include "game/ui/GameMenu.h"

#include "game/flow/GameManager.h"
#include "game/flow/Loadout.h"
#include "game/flow/SaveKeys.h"
#include "game/player/Player.h"
#include "game/player/GunCatalogue.h"
#include "game/player/ShootController.h"
#include "game/player/WeaponPlayer.h"
#include "game/services/AdsControl.h"
#include "game/services/RewardedVideo.h"
#include "game/trace/EventBus.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ShopMenu.h"
#include "game/ui/SupplyManager.h"
#include "game/ui/TextKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Texts.h"

namespace game {

// Writes the game's state to the HUD and runs the supply panel and weapon bar. Closing the panel
// is the central path: ShowSupply(false) loads the supplies, fills the bar, arms the first gun and
// starts the wave, in that order. The rewarded grants close the panel along the same path before
// they give their hat, shield or coins. SelectWeapon links the bar to the shooter through the gun
// id stored in each slot, so the slots must be filled before it runs.
void GameMenu::ShowLevelTitle(platform::Label& label, int level) {
    label.engine().service<platform::Texts>().show(label, TextKeys::LevelTitle, {{"level", std::to_string(level)}});
}

void GameMenu::SetLevelText(int level) {
    if (levelText) ShowLevelTitle(*levelText, level);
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

// Shows the first `level` segments and hides the rest: 2 of 3 turns on indices 0 and 1. Zero or
// less hides them all. The index is cast to int so that a negative level compares correctly.
void GameMenu::ActiveSegment(int level) {
    for (std::size_t k = 0; k < segmentList.size(); ++k)
        if (segmentList[k].bulletRoot) segmentList[k].bulletRoot->setActive(static_cast<int>(k) < level);
}

void GameMenu::ShowProcessingInWave(int waveIndex, float processing) {
    // The index counts from 0, and one without a bar is ignored.
    if (waveIndex < 0 || waveIndex >= static_cast<int>(segmentList.size())) return;
    const SegmentProcess& bar = segmentList[static_cast<std::size_t>(waveIndex)];
    if (bar.bulletProcessing) bar.bulletProcessing->setFillAmount(processing);
}

void GameMenu::HideSupplyItemRoot() {
    if (itemRoot) itemRoot->setActive(false);
}

// The panel opens at the end of a walk and the game waits in SUPPLY; closing it (with or without
// a reward) loads what the player carries, fills the weapon bar with its first gun in the hand and
// puts the avatar in cover for the segment's waves.
void GameMenu::ShowSupply(bool show) {
    if (supplyPanel) supplyPanel->setActive(show);
    // Opening ends here; everything below belongs to closing.
    if (show) return;
    if (itemRoot) itemRoot->setActive(true);
    GameManager* gm = GameManager::instance;
    // The panel is already hidden by now, but without a manager no supplies are loaded and no wave
    // starts.
    if (!gm) {
        engine().log().line("GameMenu: the supply panel closed without a GameManager in the scene");
        return;
    }
    // Must come before LoadWeaponSupply, which reads this manager's slot list to fill the bar.
    if (gm->supplyManager) gm->supplyManager->LoadSupply();
    LoadWeaponSupply();
    if (gm->player) gm->player->InitSupply();
    // Needs the slot indexes that LoadWeaponSupply has just stored, and comes before ActiveWave so
    // that the gun is chosen when the wave starts.
    SelectWeapon(0);
    if (gm->player) gm->player->ActiveWave();
    platform::SettingsStore& store = engine().store();
    // The guide is shown once per save: the first close finds 0 and stores 1, and later closes
    // return here.
    if (store.get(SaveKeys::Guide) != 0) return;
    if (guidePanel) guidePanel->setActive(true);
    store.set(SaveKeys::Guide, 1);
    startRoutine(HideGuidePanel());
}

platform::Routine GameMenu::HideGuidePanel() {
    // Waits without holding up the game; the wave has already started while the guide is showing.
    co_await platform::wait(kGuideSeconds);
    if (guidePanel) guidePanel->setActive(false);
}

// Only the length counts here.
void GameMenu::LoadSlotData() { gunSlotData = StoredLoadout(engine().store()); }

// The bar shows one item per loadout gun, with the supply manager's ids ("Slot1" onward, the
// starting gun last); items past the loadout hide until the next level.
void GameMenu::LoadWeaponSupply() {
    // Read afresh each time, since the loadout's length decides how many items stay visible.
    LoadSlotData();
    const GameManager* gm = GameManager::instance;
    const SupplyManager* supply = gm ? gm->supplyManager.get() : nullptr;
    for (std::size_t i = 0; i < weaponSlotList.size(); ++i) {
        WeaponSlot& slot = weaponSlotList[i];
        // An item needs both a loadout entry and a supply slot. With two guns and four items,
        // items 0 and 1 are filled and 2 and 3 hidden; without a supply manager they all hide.
        if (i < gunSlotData.size() && supply && i < supply->slot.size()) {
            int g = supply->slot[i];
            // Only ids of 0 and up are checked against the catalogue. A negative one passes
            // through, and SetWeaponSlot hides its icon.
            if (g >= 0 && !catalogue->Has(g)) {
                // A damaged or older saved loadout: the item stands for the starting gun.
                engine().log().line("GameMenu: the saved loadout names gun " + std::to_string(g) +
                                    ", which is not in the catalogue; bar item " + std::to_string(i) +
                                    " holds gun 0");
                g = 0;
            }
            // Stored after the replacement above, because SelectWeapon hands this number to the
            // shooter and TraceWeaponBar reports it.
            slot.index = g;
            SetWeaponSlot(g, slot);
        } else if (slot.item) {
            slot.item->setActive(false);
        }
    }
}

void GameMenu::SetWeaponSlot(int _value, WeaponSlot& slot) {
    if (!slot.icon) return;
    if (_value < 0) {
        slot.icon->object().setActive(false);
        return;
    }
    // An id that the catalogue cannot resolve leaves the icon's present sprite in place.
    if (const WeaponPlayer* gun = catalogue->Gun(_value)) slot.icon->sprite = gun->weaponIcon;
}

void GameMenu::SelectWeapon(int _index) {
    // Every mark is cleared first so that at most one is lit. An index out of range therefore
    // leaves none lit, and the gun in the hand does not change.
    for (const WeaponSlot& slot : weaponSlotList)
        if (slot.selectedObj) slot.selectedObj->setActive(false);
    if (_index < 0 || _index >= static_cast<int>(weaponSlotList.size())) return;
    const WeaponSlot& chosen = weaponSlotList[static_cast<std::size_t>(_index)];
    if (chosen.selectedObj) chosen.selectedObj->setActive(true);
    const GameManager* gm = GameManager::instance;
    ShootController* shooter = gm ? gm->player->shootController.get() : nullptr;
    if (shooter) shooter->SwitchWeapon(chosen.index);
    // Called after the switch so that the trace reports the weapon armed as a result, which may be
    // compared with the one selected.
    TraceWeaponBar(_index, shooter);
}

void GameMenu::TraceWeaponBar(int selected, const ShootController* shooter) const {
    events::WeaponBar bar{.selected = selected, .armed = shooter ? shooter->activeWeapon : -1};
    // Hidden items are left out of the list, while a slot with no item object counts as shown.
    for (const WeaponSlot& slot : weaponSlotList)
        if (!slot.item || slot.item->activeSelf()) bar.guns.push_back(slot.index);
    raise(engine(), bar);
}

// The action is taken by value so that the routine owns it across the wait; a reference could
// outlive the caller's function. An empty action is skipped.
platform::Routine GameMenu::ShowVideoCbk(std::function<void()> action) {
    co_await platform::wait(0.1f);
    if (action) action();
}

// These three only ask for a video and name the method that pays out; the reward itself is given
// in the matching Grant method.
void GameMenu::GetCoin() { RequestRewardedVideo(*this, "coin", &GameMenu::GrantCoin); }
void GameMenu::GetHat() { RequestRewardedVideo(*this, "hat", &GameMenu::GrantHat); }
void GameMenu::GetShield() { RequestRewardedVideo(*this, "shield", &GameMenu::GrantShield); }

// Asks by reward type through AdsControl and names no grant method of this class; nothing happens
// when Find returns null.
void GameMenu::GetHatRW() {
    if (AdsControl* ads = AdsControl::Find(engine(), "GameMenu: GetHatRW")) ads->ShowRWMediation(AdsControl::REWARD_TYPE::HAT);
}

void GameMenu::GetShieldRW() {
    if (AdsControl* ads = AdsControl::Find(engine(), "GameMenu: GetShieldRW"))
        ads->ShowRWMediation(AdsControl::REWARD_TYPE::SHIELD);
}

void GameMenu::SupplyEffect(const platform::TemplateRef& effect) {
    const GameManager* gm = GameManager::instance;
    // The effect appears at the player's position and needs a manager, but the sound below plays
    // with or without it.
    if (effect && gm)
        engine().instantiate(effect, gm->player->transform().position(), platform::identityRotation());
    if (AudioManager::instance) AudioManager::Play(AudioManager::instance->supply);
}

// The panel's close starts the segment's fight; a grant that comes after the player closed the
// panel already must not start it again (it would count the segment's enemies afresh and skip a
// wave), so only an open panel is closed.
void GameMenu::CloseSupplyForGrant() {
    if (supplyPanel && supplyPanel->activeSelf()) ShowSupply(false);
}

void GameMenu::GrantCoin() {
    SupplyEffect(coinEffect);
    CloseSupplyForGrant();
    GameManager* gm = GameManager::instance;
    // Without a manager this is false too, so the event then says "unsaved", just as when
    // AddBonusCoin reports failure.
    const bool saved = gm && gm->AddBonusCoin(kBonusCoins);
    // Comes after the coins are added, and also runs when saving them failed.
    if (gm) gm->ShowCoinUI();
    raise(engine(), events::Bonus{"coin", saved ? "granted" : "unsaved"});
}

void GameMenu::GrantHat() {
    SupplyEffect(hatEffect);
    CloseSupplyForGrant();
    // The hat is given after the panel is closed, because closing runs LoadSupply and InitSupply
    // for the same player.
    if (GameManager* gm = GameManager::instance) gm->player->GetHat();
    raise(engine(), events::Bonus{"hat", "granted"});
}

void GameMenu::GrantShield() {
    SupplyEffect(shieldEffect);
    CloseSupplyForGrant();
    // Follows the same order as the hat: close first, then give.
    if (GameManager* gm = GameManager::instance) gm->player->GetShield();
    raise(engine(), events::Bonus{"shield", "granted"});
}

void GameMenu::describe(platform::Fields<GameMenu>& f) {
    f.field("levelText", &GameMenu::levelText);
    f.field("coinText", &GameMenu::coinText);
    f.field("enemiesTotalText", &GameMenu::enemiesTotalText);
    f.field("playHPFill", &GameMenu::playHPFill);
    f.field("segmentList", &GameMenu::segmentList);
    f.required("weaponSlotList", &GameMenu::weaponSlotList);
    // The bar code uses the catalogue without a null check, so the scene has to supply it; most
    // plain fields here are checked before use.
    f.required("catalogue", &GameMenu::catalogue);
    f.field("itemRoot", &GameMenu::itemRoot);
    f.required("supplyPanel", &GameMenu::supplyPanel);
    f.field("guidePanel", &GameMenu::guidePanel);
    f.field("coinEffect", &GameMenu::coinEffect);
    f.field("hatEffect", &GameMenu::hatEffect);
    f.field("shieldEffect", &GameMenu::shieldEffect);
    f.op("HideSupplyItemRoot", &GameMenu::HideSupplyItemRoot);
    f.op("CloseSupply", &GameMenu::CloseSupply);
    // The weapon bar has a button per loadout slot.
    f.op("SelectWeapon", &GameMenu::SelectWeapon, 0, kLoadoutSize - 1);
    f.op("GetCoin", &GameMenu::GetCoin);
    f.op("GetHat", &GameMenu::GetHat);
    f.op("GetShield", &GameMenu::GetShield);
    f.op("GetHatRW", &GameMenu::GetHatRW);
    f.op("GetShieldRW", &GameMenu::GetShieldRW);
}

RIDGELINE_COMPONENT(GameMenu)

}  // namespace game
