// The settings screen's rows, their stored choices and how each applies.
#include "game/ui/SettingsMenu.h"

#include <algorithm>

#include "game/flow/SaveKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/store/SettingsStore.h"

namespace game {

namespace {

constexpr int kAutoQuality = 1;

std::string Percent(int percent) { return std::to_string(percent) + "%"; }

void SetText(const platform::Ref<platform::Label>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

const SettingRow SettingsMenu::kSound{SaveKeys::SoundVolume, {101, 76, 51, 26, 1}, 101};
const SettingRow SettingsMenu::kAim{SaveKeys::AimMode, {0, 1, 2}, 0};
const SettingRow SettingsMenu::kSensitivity{SaveKeys::AimSensitivity, {50, 75, 100, 150, 200}, 100};
const SettingRow SettingsMenu::kQuality{SaveKeys::RenderQuality, {0, kAutoQuality, 100, 85, 70, 50}, 0};
const SettingRow SettingsMenu::kLanguage{SaveKeys::Language, {1, 2}, 1};

int SettingRow::Shown(int stored) const {
    if (stored == 0) return unchosen;
    return std::find(choices.begin(), choices.end(), stored) != choices.end() ? stored : unchosen;
}

int SettingRow::Next(int stored) const {
    const auto at = std::find(choices.begin(), choices.end(), Shown(stored));
    if (at == choices.end() || at + 1 == choices.end()) return choices.front();
    return *(at + 1);
}

std::optional<RenderChoice> StoredRenderChoice(const platform::SettingsStore& store) {
    const int quality = SettingsMenu::kQuality.Shown(store.get(SettingsMenu::kQuality.key));
    if (quality == 0) return std::nullopt;
    if (quality == kAutoQuality) return RenderChoice{1, true};
    return RenderChoice{static_cast<float>(quality) / 100.0f, false};
}

void SettingsMenu::Apply(platform::Engine& engine) {
    const platform::SettingsStore& store = engine.store();
    engine.service<platform::Audio>().setVolume(static_cast<float>(kSound.Shown(store.get(kSound.key)) - 1) / 100.0f);
    if (const auto choice = StoredRenderChoice(store))
        engine.service<platform::Renderer>().setRenderScale(choice->scale, choice->automatic);
}

void SettingsMenu::Step(const SettingRow& row) {
    platform::SettingsStore& store = engine().store();
    store.set(row.key, row.Next(store.get(row.key)));
    Apply(engine());
    Refresh();
}

void SettingsMenu::Refresh() {
    const platform::SettingsStore& store = engine().store();
    SetText(soundText, Percent(kSound.Shown(store.get(kSound.key)) - 1));
    switch (kAim.Shown(store.get(kAim.key))) {
    case 1: SetText(aimText, "拖动转向"); break;
    case 2: SetText(aimText, "跟随手指"); break;
    default: SetText(aimText, "自动"); break;
    }
    SetText(sensitivityText, Percent(kSensitivity.Shown(store.get(kSensitivity.key))));
    switch (const int quality = kQuality.Shown(store.get(kQuality.key))) {
    case 0: SetText(qualityText, "默认"); break;
    case kAutoQuality: SetText(qualityText, "自动"); break;
    default: SetText(qualityText, Percent(quality)); break;
    }
    SetText(languageText, kLanguage.Shown(store.get(kLanguage.key)) == 2 ? "English" : "中文");
}

void SettingsMenu::describe(platform::Fields<SettingsMenu>& f) {
    f.field("soundText", &SettingsMenu::soundText);
    f.field("aimText", &SettingsMenu::aimText);
    f.field("sensitivityText", &SettingsMenu::sensitivityText);
    f.field("qualityText", &SettingsMenu::qualityText);
    f.field("languageText", &SettingsMenu::languageText);
    f.op("NextSound", &SettingsMenu::NextSound);
    f.op("NextAim", &SettingsMenu::NextAim);
    f.op("NextSensitivity", &SettingsMenu::NextSensitivity);
    f.op("NextQuality", &SettingsMenu::NextQuality);
    f.op("NextLanguage", &SettingsMenu::NextLanguage);
}

RIDGELINE_COMPONENT(SettingsMenu)

}  // namespace game
