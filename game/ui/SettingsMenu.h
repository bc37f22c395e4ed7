// The settings screen: each row's control steps its setting to the next choice, stores it and
// applies it at once; the rows show the stored choices.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Label.h"

namespace platform {
class Engine;
class SettingsStore;
}

namespace game {

// One row: the store key, its choices in the order a tap steps through them, and the choice a
// key never written (0) stands for.
struct SettingRow {
    std::string_view key;
    std::vector<int> choices;
    int unchosen;

    // The choice a stored value shows as: a value outside the choices (a damaged store) shows
    // as the unchosen one.
    int Shown(int stored) const;
    // The choice after the shown one, round to the first after the last.
    int Next(int stored) const;
};

// The render scale the player chose: a fixed fraction, or the automatic choice.
struct RenderChoice {
    float scale = 1;
    bool automatic = false;
};
// Nothing when the player has not chosen (the command line's choice stands).
std::optional<RenderChoice> StoredRenderChoice(const platform::SettingsStore& store);
// A hit of the avatar vibrates the device: where it has a motor, unless the player turned it off.
bool VibratesOnHits(const platform::SettingsStore& store);

class SettingsMenu : public platform::Component {
public:
    platform::Ref<platform::Label> soundText;
    platform::Ref<platform::Label> aimText;
    platform::Ref<platform::Label> sensitivityText;
    platform::Ref<platform::Label> qualityText;
    platform::Ref<platform::Label> languageText;
    platform::Ref<platform::Label> vibrationText;  // may be empty

    static const SettingRow kSound;
    static const SettingRow kAim;
    static const SettingRow kSensitivity;
    static const SettingRow kQuality;
    static const SettingRow kLanguage;
    static const SettingRow kVibration;

    // The row's controls.
    void NextSound() { Step(kSound); }
    void NextAim() { Step(kAim); }
    void NextSensitivity() { Step(kSensitivity); }
    void NextQuality() { Step(kQuality); }
    // Shows the next language at once.
    void NextLanguage();
    // Where the device has no motor the row says so and a tap changes nothing.
    void NextVibration();

    // The sound volume and render quality the store holds, applied to the running game (the
    // aim reads its keys as it turns). At start-up and after every change.
    static void Apply(platform::Engine& engine);

    void onEnable() override { Refresh(); }

    static void describe(platform::Fields<SettingsMenu>& f);

private:
    void Step(const SettingRow& row);
    void Refresh();
};

}  // namespace game
