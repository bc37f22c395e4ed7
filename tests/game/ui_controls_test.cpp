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

// Checks the shipped main scene rather than a test scene: each test gets a new engine with that
// scene loaded, then inspects its objects or drives it with a parsed input script installed as the
// input backend. Results are read from the scene, the log, the audio counters and the game and
// audio managers' static instances, which are there only once the scene has loaded. Script paths
// and Find both start below the canvas, so the same string names a control in either.
class MainSceneUi : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EngineConfig config;
        config.assetsDir = RIDGELINE_SOURCE_ASSETS;
        // On a repeated SetUp the new engine is built before the assignment destroys the old one,
        // but the old one is gone by the time the scene loads.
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
        // This counts hidden parents too: a button that is itself active still isn't shown while
        // its panel or screen is off.
        EXPECT_EQ(o->activeInHierarchy(), c.shownAtStart);
    }
}

TEST_F(MainSceneUi, TappingPlayLeavesReady) {
    ASSERT_NE(game::GameManager::instance, nullptr);
    // Without this check the test could pass on a scene that never started in READY.
    ASSERT_EQ(game::GameManager::instance->currentGameState, GAME_STATE::READY);
    std::string problem;
    const platform::Json script = platform::Json::parse(R"([{"at": 0.5, "tap": "StartMenu/PlayButton"}])");
    // Parsing checks only the form of the script. Paths are looked up when their step is due, so a
    // missing object shows up as a log line during the run and not as a problem here.
    auto input = platform::InputScript::parse(script, "tap", *engine, problem);
    ASSERT_TRUE(input) << problem;
    engine->service<platform::Input>().setBackend(std::make_unique<platform::InputScript>(std::move(*input)));
    engine->runFor(0.6);
    EXPECT_NE(game::GameManager::instance->currentGameState, GAME_STATE::READY);
    EXPECT_FALSE(Find("StartMenu")->activeInHierarchy());
}

// A script presses at a UI object as it can at a point; a tap while the finger is down is refused
// with a line, never merged into the held press.
TEST_F(MainSceneUi, ScriptPressesAtUiPathsAndRefusesTapsWhileAPressIsHeld) {
    struct Case {
        const char* name;
        const char* script;
        bool leavesReady;
        const char* logs;  // fragment of a log line, or ""
    };
    // The corner presses hit no control, so they hold the finger down without starting the game.
    // In the third case the tap at 0.3 s falls inside the press held from 0.2 to 0.5 s and is
    // refused, so the game stays in READY. In the fourth, release and tap share 0.3 s and run in
    // list order, so the finger is already up.
    const Case cases[] = {
        {"press at the play button, then release",
         R"([{"at": 0.3, "press": "StartMenu/PlayButton"}, {"at": 0.5, "release": true}])", true, ""},
        {"press and release at a corner", R"([{"at": 0.3, "press": [2, 2]}, {"at": 0.5, "release": true}])", false, ""},
        {"tap while a press is held",
         R"([{"at": 0.2, "press": [2, 2]}, {"at": 0.3, "tap": "StartMenu/PlayButton"}, {"at": 0.5, "release": true}])",
         false, "tap at 0.300000 s on \"StartMenu/PlayButton\": refused, a press is held"},
        {"tap after the release",
         R"([{"at": 0.2, "press": [2, 2]}, {"at": 0.3, "release": true}, {"at": 0.3, "tap": "StartMenu/PlayButton"}])",
         true, ""},
        {"press at a missing object",
         R"([{"at": 0.3, "press": "StartMenu/NoSuchButton"}, {"at": 0.5, "release": true}])", false,
         "press at 0.300000 s on \"StartMenu/NoSuchButton\": no active UI object there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that leaves READY would spoil the next one, so each gets its own engine and
        // scene; the log sink below has to be added again for the same reason.
        SetUp();
        std::vector<std::string> lines;
        engine->log().addSink([&lines](std::string_view l) { lines.emplace_back(l); });
        std::string problem;
        auto input = platform::InputScript::parse(platform::Json::parse(c.script), "script", *engine, problem);
        ASSERT_TRUE(input) << problem;
        engine->service<platform::Input>().setBackend(std::make_unique<platform::InputScript>(std::move(*input)));
        engine->runFor(0.8);
        EXPECT_EQ(game::GameManager::instance->currentGameState != GAME_STATE::READY, c.leavesReady);
        bool logged = false;
        // An empty fragment would be found in any line, so it is ruled out first. A case with ""
        // therefore expects no match and says nothing about what else was logged.
        for (const auto& l : lines) logged = logged || (*c.logs && l.find(c.logs) != std::string::npos);
        EXPECT_EQ(logged, *c.logs != '\0');
    }
}

TEST_F(MainSceneUi, ScriptRefusesAbsurdTimesAndMisplacedValuesWithALine) {
    struct Case {
        const char* script;
        const char* says;
    };
    // Times must be finite spans within a day, so 1e7 s is refused just like 1e300. The expected
    // text names the script, the step's index and the field, as in "script: [0].over".
    const Case cases[] = {
        {R"([{"at": 1, "drag": [10, 0], "over": 1e7}])", "script: [0].over: expected a time in seconds from 0 to 86400"},
        {R"([{"at": 1, "drag": [10, 0], "over": 1e12}])", "script: [0].over: expected a time"},
        {R"([{"at": 1e300, "release": true}])", "script: [0].at: expected a time"},
        {R"([{"at": -1, "release": true}])", "script: [0].at: expected a time"},
        {R"([{"at": 1, "press": ""}])", "script: [0].press: expected the path of a UI object"},
        {R"([{"at": 1, "press": 5}])", "script: [0].press: expected [x, y] in pixels or the path of a UI object"},
        {R"([{"at": 1, "press": [1, 2], "over": 2}])", "script: [0].over: only a drag takes \"over\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string problem;
        EXPECT_FALSE(platform::InputScript::parse(platform::Json::parse(c.script), "script", *engine, problem));
        // Searching backwards from position 0 can match only at the start, so this tests a prefix;
        // several cases give just the opening of the message.
        EXPECT_EQ(problem.rfind(c.says, 0), 0u) << problem;
    }
}

TEST_F(MainSceneUi, SoundHolderHasEverySourceAndPlaysGunsByWeaponId) {
    const game::AudioManager* audio = game::AudioManager::instance;
    ASSERT_NE(audio, nullptr);
    for (const auto* source : {&audio->bombAudio, &audio->carBomb, &audio->vitory, &audio->lose, &audio->supply}) {
        ASSERT_TRUE(static_cast<bool>(*source));
        EXPECT_TRUE(static_cast<bool>((*source)->clip));
    }
    // An empty list would let the loop below pass without checking anything, and PlayGun(0) needs
    // a first entry.
    ASSERT_FALSE(audio->gunAudio.empty());
    for (const auto& gun : audio->gunAudio) {
        ASSERT_TRUE(static_cast<bool>(gun));
        EXPECT_TRUE(static_cast<bool>(gun->clip));
    }
    const platform::Audio& played = engine->service<platform::Audio>();
    // Loading may already have played sounds, so the total is compared with this count. The two
    // bad ids are the nearest ones outside the list, -1 and its size, and only PlayGun(0) may add
    // to the total.
    const int before = played.totalPlays();
    audio->PlayGun(0);
    EXPECT_EQ(played.playCount(audio->gunAudio[0]->clip.name), 1);
    audio->PlayGun(-1);
    audio->PlayGun(static_cast<int>(audio->gunAudio.size()));
    EXPECT_EQ(played.totalPlays(), before + 1) << "an id without a source plays nothing";
}

}  // namespace
