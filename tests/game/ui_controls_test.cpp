// The main scene's screen controls: each at its fixed path from the canvas root (the bot and the
// tap-play script use them), bound to its operation, and answering a tap through the pointer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/trace/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

using game::GAME_STATE;

namespace {

class MainSceneUi : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EngineConfig config;
        config.assetsDir = RIDGELINE_SOURCE_ASSETS;
        engine = std::make_unique<platform::Engine>(config);
        ASSERT_TRUE(engine->loadSceneNow("main")) << engine->lastError();
    }
    platform::SceneObject* Find(const std::string& pathFromCanvas) {
        return engine->scene().findByPath("Canvas/" + pathFromCanvas);
    }

    std::unique_ptr<platform::Engine> engine;
};

TEST_F(MainSceneUi, ControlsSitAtTheirFixedPathsBoundToTheirOperations) {
    platform::SceneObject* canvas = engine->scene().findByName("Canvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->getComponent<platform::Canvas>(), nullptr);
    EXPECT_EQ(canvas->getComponent<platform::Canvas>()->referenceResolution, (platform::Vec2{1080, 1920}));

    struct Control {
        std::string path, op;
        bool shownAtStart;
    };
    for (const Control& c : std::vector<Control>{{"StartMenu/PlayButton", "TapToPlay", true},
                                                 {"GameMenu/SupplyPanel/CloseButton", "CloseSupply", false},
                                                 {"GameWin/NextButton", "NextLevel", false},
                                                 {"GameLose/ReplayButton", "Replay", false}}) {
        SCOPED_TRACE(c.path);
        platform::SceneObject* o = Find(c.path);
        ASSERT_NE(o, nullptr);
        const auto* button = o->getComponent<platform::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->action.name, c.op);
        EXPECT_TRUE(static_cast<bool>(button->action.target));
        EXPECT_EQ(o->activeInHierarchy(), c.shownAtStart);
    }
}

TEST_F(MainSceneUi, TappingPlayLeavesReady) {
    ASSERT_NE(game::GameManager::instance, nullptr);
    ASSERT_EQ(game::GameManager::instance->currentGameState, GAME_STATE::READY);
    std::string problem;
    const platform::Json script = platform::Json::parse(R"([{"at": 0.5, "tap": "StartMenu/PlayButton"}])");
    auto input = platform::InputScript::parse(script, "tap", *engine, problem);
    ASSERT_TRUE(input) << problem;
    engine->service<platform::Input>().setBackend(std::make_unique<platform::InputScript>(std::move(*input)));
    engine->runFor(0.6);
    EXPECT_NE(game::GameManager::instance->currentGameState, GAME_STATE::READY);
    EXPECT_FALSE(Find("StartMenu")->activeInHierarchy());
}

TEST_F(MainSceneUi, SoundHolderHasEverySourceAndPlaysGunsByWeaponId) {
    const game::AudioManager* audio = game::AudioManager::instance;
    ASSERT_NE(audio, nullptr);
    for (const auto* source : {&audio->bombAudio, &audio->carBomb, &audio->vitory, &audio->lose, &audio->supply}) {
        ASSERT_TRUE(static_cast<bool>(*source));
        EXPECT_TRUE(static_cast<bool>((*source)->clip));
    }
    ASSERT_FALSE(audio->gunAudio.empty());
    for (const auto& gun : audio->gunAudio) {
        ASSERT_TRUE(static_cast<bool>(gun));
        EXPECT_TRUE(static_cast<bool>(gun->clip));
    }
    const platform::Audio& played = engine->service<platform::Audio>();
    const int before = played.totalPlays();
    audio->PlayGun(0);
    EXPECT_EQ(played.playCount(audio->gunAudio[0]->clip.name), 1);
    audio->PlayGun(-1);
    audio->PlayGun(static_cast<int>(audio->gunAudio.size()));
    EXPECT_EQ(played.totalPlays(), before + 1) << "an id without a source plays nothing";
}

}  // namespace
