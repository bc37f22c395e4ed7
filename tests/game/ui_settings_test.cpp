// The settings screen: reached from the start menu, each row steps its stored choice, shows it,
// applies it at once and keeps it for the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/SaveKeys.h"
#include "game/ui/Language.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/UIManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Json.h"
#include "platform/core/Vibration.h"
#include "game/trace/EventBus.h"
#include "platform/render/Renderer.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/trace/InputScript.h"
#include "platform/ui/Label.h"

namespace {

// Drives the settings screen of the main scene with scripted taps, then checks the stored number,
// the row's label and the effect on sound, rendering, vibration and language. Start builds a fresh
// engine and loads the scene, Tap plays a list of taps and runs the engine past them, and Shown
// and Screen read the result back from the scene objects. A row is tapped only after the start
// menu's button has opened the screen, and the screen stays open from one Tap call to the next.
// The language fixture further down adds reading of labels on other screens.
class SettingsScreen : public ::testing::Test {
protected:
    // An empty path leaves the engine with the store it was built with. Tests that loop over cases
    // call this again so that each case begins with nothing chosen.
    void SetUp() override { Start({}); }
    // As the game starts: the stored language, or `language` of the command line over it.
    void Start(const std::filesystem::path& dataDir, std::string_view language = {}) {
        // The old engine goes before the new one is made, so a restart on the same directory never
        // has two engines on it at once.
        engine.reset();
        platform::EngineConfig config;
        config.assetsDir = RIDGELINE_SOURCE_ASSETS;
        engine = std::make_unique<platform::Engine>(config);
        // A line reported while the store is opened fails the test. The store is set before the
        // language starts, because the stored language is read from it.
        if (!dataDir.empty())
            engine->setStore(platform::openSettingsStore(dataDir, [](std::string_view line) { ADD_FAILURE() << line; }));
        game::StartLanguage(*engine, language);
        ASSERT_TRUE(engine->loadSceneNow("main")) << engine->lastError();
    }
    // Taps the UI objects at these paths under the canvas, a quarter of a second apart.
    void Tap(const std::vector<std::string>& paths) {
        platform::Json script = platform::Json::array();
        // One tap lands at 0.1 s and the run lasts 0.45 s; two land at 0.1 and 0.35 s and the run
        // lasts 0.7 s. The last tap thus has 0.35 s to take effect.
        double at = 0.1;
        for (const auto& p : paths) {
            script.push_back({{"at", at}, {"tap", p}});
            at += 0.25;
        }
        std::string problem;
        auto input = platform::InputScript::parse(script, "taps", *engine, problem);
        ASSERT_TRUE(input) << problem;
        // Each call replaces the input backend, so a script must have run to its end before the
        // next call.
        engine->service<platform::Input>().setBackend(std::make_unique<platform::InputScript>(std::move(*input)));
        engine->runFor(at + 0.1);
    }
    std::string Shown(const std::string& row) {
        // "Sound" becomes Canvas/SettingsMenu/SoundRow/Value/Label. A missing object or label
        // gives a text that no row shows, so the comparison fails instead of the test crashing.
        const auto* o = engine->scene().findByPath("Canvas/SettingsMenu/" + row + "Row/Value/Label");
        const auto* label = o ? o->getComponent<platform::Label>() : nullptr;
        return label ? label->text : "(no label)";
    }
    std::string Screen() { return engine->scene().findByName("Canvas")->getComponent<game::UIManager>()->ShownScreen(); }

    std::unique_ptr<platform::Engine> engine;
};

TEST(SettingRow, StepsThroughItsChoicesAndReadsADamagedValueAsUnchosen) {
    // The last argument is the value that stands in for a stored number missing from the list.
    const game::SettingRow row{"Key", {0, 1, 100, 85}, 0};
    struct Case {
        int stored, shown, next;
    };
    // 85 is the last choice and wraps round to 0. Neither -7 nor 42 is in the list, so both read
    // as 0 and step to 1.
    for (const Case& c : std::vector<Case>{{0, 0, 1}, {1, 1, 100}, {100, 100, 85}, {85, 85, 0}, {-7, 0, 1}, {42, 0, 1}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(row.Shown(c.stored), c.shown);
        EXPECT_EQ(row.Next(c.stored), c.next);
    }
    // Here 0 is not a choice and reads as 1, so the step gives 2. A step to 1 would leave the row
    // showing the same thing.
    const game::SettingRow onByDefault{"Key", {1, 2}, 1};
    EXPECT_EQ(onByDefault.Next(0), 2) << "the first tap changes what an unchosen key shows";
}

TEST_F(SettingsScreen, OpensFromTheStartMenuAndGoesBack) {
    ASSERT_EQ(Screen(), "start");
    Tap({"StartMenu/SettingsButton"});
    EXPECT_EQ(Screen(), "settings");
    Tap({"SettingsMenu/BackButton"});
    EXPECT_EQ(Screen(), "start");
}

// Each row's taps: what the store holds and the row shows after each.
TEST_F(SettingsScreen, EachTapStoresTheNextChoiceAndTheRowShowsIt) {
    struct Case {
        const char* row;
        std::string_view key;
        std::vector<std::pair<int, std::string>> taps;  // stored, shown; the first is before any tap
    };
    // Sound is stored as the percentage plus one, so 1 means 0% and 0 stays free for unchosen,
    // which shows 100%. That is why the first tap goes from 0 to 76, and the full volume reached
    // by tapping is 101.
    const std::vector<Case> cases = {
        {"Sound", game::SaveKeys::SoundVolume, {{0, "100%"}, {76, "75%"}, {51, "50%"}, {26, "25%"}, {1, "0%"}, {101, "100%"}}},
        {"Aim", game::SaveKeys::AimMode, {{0, "自动"}, {1, "拖动转向"}, {2, "跟随手指"}, {0, "自动"}}},
        {"Sensitivity", game::SaveKeys::AimSensitivity, {{0, "100%"}, {150, "150%"}, {200, "200%"}, {50, "50%"}}},
        {"Quality", game::SaveKeys::RenderQuality, {{0, "默认"}, {1, "自动"}, {100, "100%"}, {85, "85%"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        SetUp();
        Tap({"StartMenu/SettingsButton"});
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            // Step 0 checks the row untouched; each later step adds a single tap to the same
            // running engine.
            if (i > 0) Tap({std::string("SettingsMenu/") + c.row + "Row/Value"});
            EXPECT_EQ(engine->store().get(c.key), c.taps[i].first) << "after " << i << " taps";
            EXPECT_EQ(Shown(c.row), c.taps[i].second) << "after " << i << " taps";
        }
    }
}

// A hit of the avatar buzzes the device while the row says on; where the device has no motor
// the row says so, a tap changes nothing, and nothing buzzes.
TEST_F(SettingsScreen, VibrationOnHitsWhereTheDeviceHasAMotor) {
    struct Case {
        bool motor;
        int taps;
        int stored;
        std::string shown;
        bool buzzes;
    };
    // Unchosen counts as on, so the first tap stores 2 for off and the second stores 1 for on.
    const std::vector<Case> cases = {
        {true, 0, 0, "开", true}, {true, 1, 2, "关", false}, {true, 2, 1, "开", true},
        {false, 0, 0, "本机不支持", false}, {false, 1, 0, "本机不支持", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "motor " << c.motor << ", " << c.taps << " taps");
        std::vector<int> buzzes;
        // An empty function stands for a device without a motor. It is set before the engine
        // starts, so the scene loads with the motor of its case.
        platform::setVibrationMotor(c.motor ? std::function<void(int)>([&](int ms) { buzzes.push_back(ms); })
                                            : std::function<void(int)>());
        SetUp();
        std::vector<std::string> taps{"StartMenu/SettingsButton"};
        for (int i = 0; i < c.taps; ++i) taps.push_back("SettingsMenu/VibrationRow/Value");
        Tap(taps);
        EXPECT_EQ(engine->store().get(game::SaveKeys::Vibration), c.stored);
        EXPECT_EQ(Shown("Vibration"), c.shown);
        // The hit is raised as an event, so no fight has to be played to reach it.
        game::raise(*engine, game::events::PlayerHit{.damage = 5});
        EXPECT_EQ(buzzes.size(), c.buzzes ? 1u : 0u);
        if (!buzzes.empty()) {
            EXPECT_GT(buzzes[0], 0);
        }
        // The motor function holds a reference to this round's vector, so it must be dropped
        // before the vector goes out of scope.
        platform::resetVibrationMotor();
    }
}

TEST_F(SettingsScreen, SoundVolumeAndRenderQualityApplyAtOnce) {
    auto silent = std::make_unique<platform::NullAudioBackend>();
    // The reference is taken before the pointer is moved away; the move hands over ownership but
    // leaves the object where it is.
    const platform::NullAudioBackend& plays = *silent;
    platform::Audio& audio = engine->service<platform::Audio>();
    audio.setBackend(std::move(silent));
    // Two taps step from 100% through 75% to 50%.
    Tap({"StartMenu/SettingsButton", "SettingsMenu/SoundRow/Value", "SettingsMenu/SoundRow/Value"});
    EXPECT_FLOAT_EQ(audio.volume(), 0.5f);
    audio.play("click");
    ASSERT_FALSE(plays.plays().empty());
    EXPECT_FLOAT_EQ(plays.plays().back().gain, 0.5f);

    platform::Renderer& renderer = engine->service<platform::Renderer>();
    // The settings screen is still open from the taps above. Three taps step through 1 and 100 to
    // 85, a scale of 0.85.
    Tap({"SettingsMenu/QualityRow/Value", "SettingsMenu/QualityRow/Value", "SettingsMenu/QualityRow/Value"});
    EXPECT_FLOAT_EQ(renderer.renderScale(), 0.85f);
}

TEST_F(SettingsScreen, ChoicesSurviveARestartAndADamagedValueShowsTheDefault) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "ridgeline_settings_restart";
    // Clears what an interrupted earlier run may have left, which would otherwise count as stored
    // choices.
    std::filesystem::remove_all(dir);
    Start(dir);
    Tap({"StartMenu/SettingsButton", "SettingsMenu/SoundRow/Value", "SettingsMenu/LanguageRow/Value"});
    // Written straight to the store, since no tap can produce a number outside the row's choices.
    engine->store().set(game::SaveKeys::AimSensitivity, 12345);
    Start(dir);
    // Checked before the settings screen is opened, so the start itself must have applied the
    // stored 76.
    EXPECT_FLOAT_EQ(engine->service<platform::Audio>().volume(), 0.75f);
    Tap({"StartMenu/SettingsButton"});
    EXPECT_EQ(Shown("Sound"), "75%");
    EXPECT_EQ(Shown("Language"), "English");
    EXPECT_EQ(Shown("Sensitivity"), "100%");
    // The engine and its store go first, so nothing is using the directory when it is removed.
    engine.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

class SettingsLanguage : public SettingsScreen {
protected:
    std::string Text(const std::string& path) {
        const auto* o = engine->scene().findByPath("Canvas/" + path);
        const auto* label = o ? o->getComponent<platform::Label>() : nullptr;
        return label ? label->text : "(no label at " + path + ")";
    }
    // Labels from the scene and texts the code builds, on the settings screen, behind it and
    // on the next screen opened.
    std::vector<std::string> Texts() {
        // The order must match the two lists below entry by entry, as the vectors are compared
        // whole. Labels are read by path, whether or not their screen is on top.
        return {Text("SettingsMenu/Title"), Text("SettingsMenu/BackButton/Label"), Shown("Aim"), Shown("Language"),
                Text("GameMenu/TopBar/LevelText"), Text("StartMenu/Gift/Text"), Text("StartMenu/PlayButton/Label")};
    }
    const std::vector<std::string> chinese{"设置", "返回", "自动", "中文", "第1关", "新玩家礼物：打开商店领取 1000 金币", "开始游戏"};
    const std::vector<std::string> english{"Settings", "Back", "Auto", "English", "Level 1",
                                           "New player gift: 1000 coins in the shop", "Play"};
};

TEST_F(SettingsLanguage, TheRowRelabelsEveryScreenAtOnceAndStoresTheChoice) {
    Tap({"StartMenu/SettingsButton"});
    EXPECT_EQ(Texts(), chinese);
    Tap({"SettingsMenu/LanguageRow/Value"});
    // 2 is English and 1 is Chinese; an unchosen language shows Chinese here.
    EXPECT_EQ(engine->store().get(game::SaveKeys::Language), 2);
    EXPECT_EQ(Texts(), english);
    Tap({"SettingsMenu/BackButton", "StartMenu/ShopButton"});
    EXPECT_EQ(Text("ShopMenu/Title"), "Shop");
    EXPECT_EQ(Text("ShopMenu/EquipButton/Label"), "Equipped") << "the starting gun, built by the shop in English";
    Tap({"ShopMenu/BackButton", "StartMenu/SettingsButton"});
    Tap({"SettingsMenu/LanguageRow/Value"});
    EXPECT_EQ(engine->store().get(game::SaveKeys::Language), 1);
    EXPECT_EQ(Texts(), chinese);
    // The shop is closed by now, yet the label it built in English has to follow the switch as
    // well.
    EXPECT_EQ(Text("ShopMenu/EquipButton/Label"), "已装备");
}

TEST_F(SettingsLanguage, TheCommandLinesLanguageComesBeforeTheStoredOneAndIsNotStored) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "ridgeline_settings_language";
    std::filesystem::remove_all(dir);
    Start(dir, "en");
    Tap({"StartMenu/SettingsButton"});
    EXPECT_EQ(Texts(), english);
    // Asks whether the key exists, because reading its value would not tell an absent key from a
    // stored 0.
    EXPECT_FALSE(engine->store().has(game::SaveKeys::Language));
    Tap({"SettingsMenu/LanguageRow/Value"});
    EXPECT_EQ(Texts(), chinese) << "a tap steps from the language shown";
    EXPECT_EQ(engine->store().get(game::SaveKeys::Language), 1);
    Start(dir, "en");
    Tap({"StartMenu/SettingsButton"});
    EXPECT_EQ(Texts(), english) << "over the stored Chinese";
    Start(dir);
    Tap({"StartMenu/SettingsButton"});
    EXPECT_EQ(Texts(), chinese);
    engine.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
