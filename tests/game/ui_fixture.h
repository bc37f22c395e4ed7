// A small game for the screen and HUD tests: the real "Canvas" and "AudioManager" objects of the
// main scene, next to a flow controller, a level of three segments and an avatar with a catalogue
// of six guns and its helmet-and-shield bar, all in a scene named "main" of a scratch assets folder (so the screens'
// controls can reload it). There is no level template there, so the flow controller's start-up
// stops after its first steps (opening, level title, start menu); each test hands it the
// fixture's level data and sets what else it needs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/GameMenu.h"
#include "game/ui/SupplyManager.h"
#include "game/ui/UIManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Json.h"
#include "platform/store/SettingsStore.h"
#include "platform/trace/InputScript.h"
#include "platform/ui/UiRect.h"

namespace uitest {

// A store that reads its values and saves no write, as a full disk or a file locked by another
// program does: every set() and update() answers false and changes nothing.
class UnsavingStore final : public platform::SettingsStore {
public:
    using Values = std::map<std::string, int, std::less<>>;
    explicit UnsavingStore(Values values) : values_(std::move(values)) {}

    int get(std::string_view key) const override {
        const auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    bool has(std::string_view key) const override { return values_.find(key) != values_.end(); }
    bool set(std::string_view, int) override {
        ++unsaved_;
        return false;
    }
    bool update(const std::function<void(platform::StoreTransaction&)>& body) override {
        Scratch scratch(*this);
        body(scratch);
        unsaved_ += scratch.writes;
        return scratch.writes == 0;
    }
    int unsavedWrites() const override { return unsaved_; }

private:
    // The body's reads see its own writes, which go nowhere after it.
    struct Scratch final : platform::StoreTransaction {
        explicit Scratch(const UnsavingStore& store) : values(store.values_) {}
        int get(std::string_view key) const override {
            const auto it = values.find(key);
            return it == values.end() ? 0 : it->second;
        }
        bool has(std::string_view key) const override { return values.find(key) != values.end(); }
        void set(std::string_view key, int value) override {
            values.insert_or_assign(std::string(key), value);
            ++writes;
        }
        int add(std::string_view key, int delta) override {
            const int sum = platform::saturatingAdd(get(key), delta);
            set(key, sum);
            return sum;
        }
        Values values;
        int writes = 0;
    };

    Values values_;
    int unsaved_ = 0;
};

// The game objects beside the UI: three segments of 2 + 1, 3 and 1 enemies.
inline const char* kGameObjects = R"([
  {"id": "gameManager", "name": "GameManager", "components": [{"type": "GameManager", "totalLevel": 20,
     "player": "#player/Player", "uiManager": "#canvas/UIManager", "supplyManager": "#canvas/SupplyManager",
     "openScene": "#opening/OpenScene", "cameraBehavior": "#cam/CameraBehaviour", "camScript": "#cam/GameCamera"}]},
  {"id": "cam", "name": "Main Camera", "position": [0, 3, -6],
   "components": [{"type": "GameCamera", "cameraBehaviour": "#cam/CameraBehaviour", "player": "#player"},
                  {"type": "CameraBehaviour", "gameCamera": "#cam/GameCamera", "readyCameraTrans": "#camPlace",
                   "tpsCameraTrans": "#camPlace", "winCameraTrans": "#camPlace", "jeepShootCameraTrans": "#camPlace",
                   "dieCameraTrans": "#camPlace"}],
   "children": [{"id": "camPlace", "name": "Place", "position": [0, 0, 0]}]},
  {"id": "level", "name": "Level", "components": [{"type": "GameLevelData", "currentLevelType": "PLAYER_RUN",
     "reward": 50, "playerHP": 100,
     "levelSegmentList": [{"enemyWaves": ["#wave0/EnemyWave", "#wave1/EnemyWave"]},
                          {"enemyWaves": ["#wave2/EnemyWave"]},
                          {"enemyWaves": ["#wave3/EnemyWave"]}]}],
   "children": [
     {"id": "wave0", "name": "Wave0", "components": [{"type": "EnemyWave", "enemyModelList": [{"maxHP": 10}, {"maxHP": 10}]}]},
     {"id": "wave1", "name": "Wave1", "components": [{"type": "EnemyWave", "enemyModelList": [{"maxHP": 10}]}]},
     {"id": "wave2", "name": "Wave2", "components": [{"type": "EnemyWave", "enemyModelList": [{"maxHP": 10}, {"maxHP": 10}, {"maxHP": 10}]}]},
     {"id": "wave3", "name": "Wave3", "components": [{"type": "EnemyWave", "enemyModelList": [{"maxHP": 10}]}]}]},
  {"id": "player", "name": "Player", "components": [
     {"type": "ShootController", "catalogue": "#gunCatalogue/GunCatalogue", "rightHand": "#hand"},
     {"type": "Animator"}, {"type": "AnimatorController", "animator": "#player/Animator"}, {"type": "NavAgent"},
     {"type": "Player", "shootController": "#player/ShootController", "shieldBar": "#shieldBar/PlayerHealthBar",
      "animatorController": "#player/AnimatorController", "nav": "#player/NavAgent"}],
   "children": [
     {"id": "gun0", "name": "Gun0", "components": [{"type": "WeaponPlayer", "weaponID": 0, "shootRate": 1, "weaponIcon": "sprites/gun0"}]},
     {"id": "gun1", "name": "Gun1", "components": [{"type": "WeaponPlayer", "weaponID": 1, "shootRate": 0.75, "damage": 20, "weaponIcon": "sprites/gun1",
                                                                    "descriptionTextKey": "gun.carbine.about"}]},
     {"id": "gun2", "name": "Gun2", "components": [{"type": "WeaponPlayer", "weaponID": 2, "shootRate": 1, "weaponIcon": "sprites/gun2"}]},
     {"id": "gun3", "name": "Gun3", "components": [{"type": "WeaponPlayer", "weaponID": 3, "shootRate": 1, "weaponIcon": "sprites/gun3"}]},
     {"id": "gun4", "name": "Gun4", "components": [{"type": "WeaponPlayer", "weaponID": 4, "shootRate": 1, "weaponIcon": "sprites/gun4"}]},
     {"id": "gun5", "name": "Gun5", "components": [{"type": "WeaponPlayer", "weaponID": 5, "shootRate": 1, "weaponIcon": "sprites/gun5"}]},
     {"id": "shieldBar", "name": "ShieldBar", "active": false,
      "components": [{"type": "PlayerHealthBar", "greenBar": "#hatFill/Image", "redBar": "#shieldFill/Image", "hatIcon": "#hatIcon/Image"}],
      "children": [
        {"id": "hatFill", "name": "HatFill", "active": false, "components": [{"type": "Image"}]},
        {"id": "shieldFill", "name": "ShieldFill", "active": false, "components": [{"type": "Image"}]},
        {"id": "hatIcon", "name": "HatIcon", "active": false, "components": [{"type": "Image"}]}]},
     {"id": "hand", "name": "RightHand"}]},
  {"id": "gunCatalogue", "name": "GunCatalogue", "components": [
     {"type": "GunCatalogue", "guns": ["#gun0/WeaponPlayer", "#gun1/WeaponPlayer", "#gun2/WeaponPlayer",
                                      "#gun3/WeaponPlayer", "#gun4/WeaponPlayer", "#gun5/WeaponPlayer"]}]}
])";

// The main scene's own UI blocks: the root objects named "Canvas" and "AudioManager".
inline platform::Json MainSceneUiObjects() {
    const std::filesystem::path file = std::filesystem::path(RIDGELINE_SOURCE_ASSETS) / "scenes" / "main.json";
    std::ifstream in(file);
    const platform::Json scene = platform::Json::parse(in);
    platform::Json out = platform::Json::array();
    for (const auto& o : scene.at("objects"))
        if (o.value("name", "") == "Canvas" || o.value("name", "") == "AudioManager") out.push_back(o);
    return out;
}

class UiGame : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = std::filesystem::path(::testing::TempDir()) /
                  ("ui_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                   std::to_string(::getpid()));  // other checkouts may run the same test at the same time
        std::filesystem::remove_all(assets_);
        std::filesystem::create_directories(assets_ / "scenes");
        // The game's own tables of texts.
        std::filesystem::copy(std::filesystem::path(RIDGELINE_SOURCE_ASSETS) / "texts", assets_ / "texts");
        // The HUD's bonus effects are templates of the real assets.
        std::filesystem::create_directories(assets_ / "templates");
        std::filesystem::copy(std::filesystem::path(RIDGELINE_SOURCE_ASSETS) / "templates" / "effects",
                              assets_ / "templates" / "effects", std::filesystem::copy_options::recursive);
        platform::Json objects = MainSceneUiObjects();
        ASSERT_EQ(objects.size(), 2u) << "the main scene has a Canvas and an AudioManager";
        for (const auto& o : platform::Json::parse(kGameObjects)) objects.push_back(o);
        std::ofstream(assets_ / "scenes" / "main.json") << platform::Json{{"objects", objects}}.dump(1);
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(assets_);
    }

    // Starts the engine on the fixture scene, after `prepare` has filled the store.
    template <class Prepare>
    void Start(Prepare&& prepare) {
        platform::EngineConfig config;
        config.assetsDir = assets_;
        engine_ = std::make_unique<platform::Engine>(config);
        prepare(engine_->store());
        ASSERT_TRUE(engine_->loadSceneNow("main")) << engine_->lastError();
        HandLevelData();
    }
    void Start() {
        Start([](platform::SettingsStore&) {});
    }

    // What the flow controller's start-up would have set from a loaded level.
    void HandLevelData() {
        game::GameManager& g = gm();
        g.levelData = engine_->scene().findByName("Level")->getComponent<game::GameLevelData>();
        g.playerHPMax = g.currentPlayerHP = g.levelData->playerHP;
    }

    platform::Engine& engine() { return *engine_; }
    platform::SettingsStore& store() { return engine_->store(); }
    game::GameManager& gm() { return *game::GameManager::instance; }
    game::UIManager& ui() { return *gm().uiManager; }
    game::GameMenu& hud() { return *ui().gameMenu; }
    game::GameLevelData& level() { return *gm().levelData; }
    game::Player& player() { return *gm().player; }
    game::SupplyManager& supply() { return *gm().supplyManager; }

    // An object by its path from the canvas root ("GameWin/NextButton").
    platform::SceneObject& UiObject(const std::string& path) {
        platform::SceneObject* o = engine_->scene().findByPath("Canvas/" + path);
        if (!o) throw std::runtime_error("no UI object Canvas/" + path);
        return *o;
    }
    std::string Text(const platform::Ref<platform::Label>& label) { return label ? label->text : "<no label>"; }
    bool Shown(const std::string& path) { return UiObject(path).activeInHierarchy(); }
    int Plays(const char* clip) { return engine_->service<platform::Audio>().playCount(clip); }

    // Taps a UI object through the real pointer path (the --input script's tap), then lets two
    // more frames run so the release has been handled.
    void Tap(const std::string& path) { Play({{"tap", path}}, 3); }
    // Puts a finger down at a screen point through the same scripted pointer, and keeps it there.
    void Hold(platform::Vec2 at) { Play({{"press", {at.x, at.y}}}, 2); }
    // One --input action, due at once, then `frames` frames.
    void Play(platform::Json action, int frames) {
        std::string problem;
        action["at"] = engine_->time().now + 0.001;
        auto input = platform::InputScript::parse(platform::Json::array({action}), "script", *engine_, problem);
        ASSERT_TRUE(input) << problem;
        engine_->service<platform::Input>().setBackend(std::make_unique<platform::InputScript>(std::move(*input)));
        engine_->runFrames(frames);
    }

    std::filesystem::path assets_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace uitest
