// The settings screen's rows, their stored choices and how each applies.
#include "game/ui/SettingsMenu.h"

#include <algorithm>

#include "game/flow/SaveKeys.h"
#include "game/ui/Language.h"
#include "game/ui/TextKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Vibration.h"
#include "platform/render/Renderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Texts.h"

namespace game {

namespace {

// Settings live in the store as plain integers, and 0 means a key never written. A row's table
// turns the stored number into a valid choice through Shown and finds the one after it through
// Next. Step writes that choice back, then has Apply push volume and render scale to the running
// services and Refresh redraw the labels, both reading from the store again. Language takes its
// own path through NextLanguage, because it starts from the language on screen and must switch the
// text tables.
constexpr int kAutoQuality = 1;
// Off is 2 because a stored 0 counts as never chosen and would show as on.
constexpr int kVibrationOn = 1, kVibrationOff = 2;

void SetText(const platform::Ref<platform::Label>& label, std::string_view textKey,
             std::vector<std::pair<std::string, std::string>> values = {}) {
    if (label) label->engine().service<platform::Texts>().show(*label, textKey, std::move(values));
}

void SetPercent(const platform::Ref<platform::Label>& label, int percent) {
    SetText(label, TextKeys::Percent, {{"percent", std::to_string(percent)}});
}

std::vector<int> StoredLanguages() {
    std::vector<int> stored;
    for (const Language& l : kLanguages) stored.push_back(l.stored);
    return stored;
}

}  // namespace

// Volumes are stored as percent plus one, so that silence is 1 and stays distinct from an
// unwritten 0. Taps step 100, 75, 50, 25, 0 percent, then back to 100.
const SettingRow SettingsMenu::kSound{SaveKeys::SoundVolume, {101, 76, 51, 26, 1}, 101};
const SettingRow SettingsMenu::kAim{SaveKeys::AimMode, {0, 1, 2}, 0};
const SettingRow SettingsMenu::kSensitivity{SaveKeys::AimSensitivity, {50, 75, 100, 150, 200}, 100};
// 0 is a real choice here: after 50 a tap returns the row to its default state, which
// StoredRenderChoice reports as no choice.
const SettingRow SettingsMenu::kQuality{SaveKeys::RenderQuality, {0, kAutoQuality, 100, 85, 70, 50}, 0};
const SettingRow SettingsMenu::kLanguage{SaveKeys::Language, StoredLanguages(), kLanguages.front().stored};
const SettingRow SettingsMenu::kVibration{SaveKeys::Vibration, {kVibrationOn, kVibrationOff}, kVibrationOn};

// A sensitivity of 60, for example, is not in its row and shows as 100.
int SettingRow::Shown(int stored) const {
    if (stored == 0) return unchosen;
    return std::find(choices.begin(), choices.end(), stored) != choices.end() ? stored : unchosen;
}

// Stepping starts from the shown choice, so an unwritten sound key (0) counts as 101 and goes to
// 76. The row must have at least one choice, since the fallback takes the first.
int SettingRow::Next(int stored) const {
    const auto at = std::find(choices.begin(), choices.end(), Shown(stored));
    if (at == choices.end() || at + 1 == choices.end()) return choices.front();
    return *(at + 1);
}

std::optional<RenderChoice> StoredRenderChoice(const platform::SettingsStore& store) {
    const int quality = SettingsMenu::kQuality.Shown(store.get(SettingsMenu::kQuality.key));
    if (quality == 0) return std::nullopt;
    // The automatic marker must be caught before the division below, which would read it as a
    // scale of 0.01; a stored 85 gives 0.85.
    if (quality == kAutoQuality) return RenderChoice{1, true};
    return RenderChoice{static_cast<float>(quality) / 100.0f, false};
}

bool VibratesOnHits(const platform::SettingsStore& store) {
    return platform::deviceCanVibrate() &&
           SettingsMenu::kVibration.Shown(store.get(SettingsMenu::kVibration.key)) == kVibrationOn;
}

void SettingsMenu::Apply(platform::Engine& engine) {
    const platform::SettingsStore& store = engine.store();
    // Takes off the stored offset of one: 76 becomes 0.75, and an unwritten key shows as 101 and
    // plays at 1.0.
    engine.service<platform::Audio>().setVolume(static_cast<float>(kSound.Shown(store.get(kSound.key)) - 1) / 100.0f);
    if (const auto choice = StoredRenderChoice(store))
        engine.service<platform::Renderer>().setRenderScale(choice->scale, choice->automatic);
}

void SettingsMenu::Step(const SettingRow& row) {
    platform::SettingsStore& store = engine().store();
    // The write comes first because Apply and Refresh take their values from the store, not from
    // this call.
    store.set(row.key, row.Next(store.get(row.key)));
    Apply(engine());
    Refresh();
}

void SettingsMenu::NextVibration() {
    if (platform::deviceCanVibrate()) Step(kVibration);
}

// From the language shown, which the command line may have chosen over the stored one.
void SettingsMenu::NextLanguage() {
    platform::Texts& texts = engine().service<platform::Texts>();
    const auto shown = std::find_if(kLanguages.begin(), kLanguages.end(),
                                    [&](const Language& l) { return l.name == texts.language(); });
    // A shown language missing from the table passes 0, which Next treats as the first language,
    // so the tap moves on to the one after it.
    const int next = kLanguage.Next(shown == kLanguages.end() ? 0 : shown->stored);
    engine().store().set(kLanguage.key, next);
    for (const Language& l : kLanguages)
        if (l.stored == next) texts.setLanguage(l.name);
    // Comes after setLanguage, so that the rows are redrawn with the new language's texts.
    Refresh();
}

void SettingsMenu::Refresh() {
    const platform::SettingsStore& store = engine().store();
    SetPercent(soundText, kSound.Shown(store.get(kSound.key)) - 1);
    switch (kAim.Shown(store.get(kAim.key))) {
    case 1: SetText(aimText, TextKeys::AimDrag); break;
    case 2: SetText(aimText, TextKeys::AimFollow); break;
    default: SetText(aimText, TextKeys::Automatic); break;
    }
    SetPercent(sensitivityText, kSensitivity.Shown(store.get(kSensitivity.key)));
    switch (const int quality = kQuality.Shown(store.get(kQuality.key))) {
    case 0: SetText(qualityText, TextKeys::Default); break;
    case kAutoQuality: SetText(qualityText, TextKeys::Automatic); break;
    default: SetPercent(qualityText, quality); break;
    }
    // Each table names its own language.
    SetText(languageText, TextKeys::LanguageName);
    if (!platform::deviceCanVibrate())
        SetText(vibrationText, TextKeys::VibrationNone);
    else
        SetText(vibrationText, VibratesOnHits(store) ? TextKeys::On : TextKeys::Off);
}

void SettingsMenu::describe(platform::Fields<SettingsMenu>& f) {
    f.field("soundText", &SettingsMenu::soundText);
    f.field("aimText", &SettingsMenu::aimText);
    f.field("sensitivityText", &SettingsMenu::sensitivityText);
    f.field("qualityText", &SettingsMenu::qualityText);
    f.field("languageText", &SettingsMenu::languageText);
    f.field("vibrationText", &SettingsMenu::vibrationText);
    f.op("NextSound", &SettingsMenu::NextSound);
    f.op("NextAim", &SettingsMenu::NextAim);
    f.op("NextSensitivity", &SettingsMenu::NextSensitivity);
    f.op("NextQuality", &SettingsMenu::NextQuality);
    f.op("NextLanguage", &SettingsMenu::NextLanguage);
    f.op("NextVibration", &SettingsMenu::NextVibration);
}

RIDGELINE_COMPONENT(SettingsMenu)

}  // namespace game
