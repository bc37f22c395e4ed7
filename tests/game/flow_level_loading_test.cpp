// Which level a scene load plays: the stored level number and its repair, the level template
// path, and what a missing or refused template does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "flow_fixture.h"
#include "game/flow/SaveKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"

using flowtest::AssetsCopy;
using flowtest::FlowGame;
using game::SaveKeys::CurrentLevel;

namespace {

// The number is captured by value, so the returned callback stays valid after this helper's
// argument is gone.
std::function<void(platform::Engine&)> storeLevel(int level) {
    return [level](platform::Engine& e) { e.store().set(CurrentLevel, level); };
}

// The path must exist in the scene and carry a Label: both pointers are followed unchecked, so
// renaming the object in the fixture crashes the test instead of failing it.
std::string title(FlowGame& g) { return g.find("Canvas/GameMenu/Title")->getComponent<platform::Label>()->text; }

}  // namespace

TEST(FlowLevelNumber, StoredLevelIsRepairedAndPlayed) {
    // The fixture has totalLevel 3 and templates for levels 1 and 2 only.
    struct Case {
        const char* name;
        std::optional<int> stored;
        int played;
        std::optional<int> storedAfter;  // nullopt: never written
    };
    // Level 3 is in range but has no template here, so it is left out. 4 is the first number past
    // the end, and 1000 and -3 show that the repair goes to level 1 from any distance on either
    // side.
    const Case cases[] = {
        {"first launch", std::nullopt, 1, std::nullopt},
        {"a stored 0 reads as 1 and writes nothing", 0, 1, 0},
        {"a level in range", 2, 2, 2},
        {"past the last level", 4, 1, 1},
        {"far past", 1000, 1, 1},
        {"negative (damaged)", -3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With nothing to store, the game gets an empty callback. Its type is spelled out because
        // both branches of the conditional need a common type, which a bare {} cannot give.
        FlowGame g(c.stored ? storeLevel(*c.stored) : std::function<void(platform::Engine&)>{});
        ASSERT_TRUE(g.loaded);
        ASSERT_TRUE(g.gm().levelData);
        EXPECT_EQ(g.gm().GetCurrentLevel(), c.played);
        EXPECT_EQ(g.gm().levelData->object().name(), "Level" + std::to_string(c.played));
        EXPECT_EQ(title(g), "第" + std::to_string(c.played) + "关");
        // The key's presence is checked apart from its value, because a key that was never written
        // and a stored 0 both play level 1.
        EXPECT_EQ(g.engine.store().has(CurrentLevel), c.storedAfter.has_value());
        if (c.storedAfter) {
            EXPECT_EQ(g.engine.store().get(CurrentLevel), *c.storedAfter);
        }
        const auto scene = g.events("scene");
        ASSERT_EQ(scene.size(), 1u);
        EXPECT_EQ(scene[0]["level"], c.played);
        EXPECT_EQ(scene[0]["name"], "main");
        // The streamed text is evaluated only when the check fails, and then the list has at least
        // one line, so front() is never called on an empty list.
        EXPECT_TRUE(g.logLines.empty()) << g.logLines.front();
        // A repair says so once; a level in range or never stored says nothing.
        int repairs = 0;
        // Repairs are counted in the trace because logLines keeps only the lines about level
        // files. Each comparison adds 1 for a matching event and 0 otherwise.
        for (const auto& e : g.events("log"))
            repairs += e["text"].get<std::string>().find("is outside 1 to 3: level 1 is played") != std::string::npos;
        // The condition reads as (written and changed) ? 1 : 0. A stored 4 that becomes 1 expects
        // one line, a stored 0 that stays 0 expects none, and a first launch expects none because
        // storedAfter is empty.
        EXPECT_EQ(repairs, c.storedAfter && *c.storedAfter != c.stored.value_or(0) ? 1 : 0);
    }
}

TEST(FlowLevelNumber, StartUpPrimesStateHealthAndHud) {
    FlowGame g(storeLevel(2));  // a car level, 200 health
    ASSERT_TRUE(g.loaded);
    EXPECT_EQ(g.gm().currentGameState, game::GAME_STATE::READY);
    EXPECT_FLOAT_EQ(g.gm().playerHPMax, 200);
    EXPECT_FLOAT_EQ(g.gm().currentPlayerHP, 200);
    EXPECT_FLOAT_EQ(g.gm().currentHat, 50);
    EXPECT_FLOAT_EQ(g.gm().currentShield, 100);
    EXPECT_TRUE(g.find("Canvas/StartMenu")->activeSelf());
    EXPECT_EQ(g.find("Canvas/GameMenu/Enemies")->getComponent<platform::Label>()->text, "1");
    EXPECT_EQ(g.find("Canvas/GameMenu/Coins")->getComponent<platform::Label>()->text, "0");
    const auto states = g.events("state");
    ASSERT_FALSE(states.empty());
    // The first state event has no state before it, so its "from" is null rather than a name.
    // Later events can therefore be told from the start-up one.
    EXPECT_TRUE(states[0]["from"].is_null());
    EXPECT_EQ(states[0]["to"], "READY");
}

TEST(FlowLevelNumber, MissingOrRefusedTemplateFallsBackToLevelOneWithOneLine) {
    struct Case {
        const char* name;
        const char* level2;  // the text of levels/Level2, or null to remove it
        const char* mentions;
    };
    std::ifstream fixtureLevel2(flowtest::fixtureAssets() / "levels/Level2.json");
    // Reads the whole file, with the default-made iterator as the end of the stream. The next line
    // swaps in an enemy that the level must be refused for; both template names are 19 characters
    // long, and only the first occurrence is replaced.
    std::string neverWon{std::istreambuf_iterator<char>(fixtureLevel2), {}};
    neverWon.replace(neverWon.find("templates/TestEnemy"), 19, "templates/BareEnemy");
    // A second flow controller, its own or the main scene's (which is loaded, as a scene).
    auto withChild = [&](const char* child) {
        std::string text = neverWon;
        text.replace(text.find("templates/BareEnemy"), 19, "templates/TestEnemy");
        // 13 is the length of the searched text, so the position is just after the opening
        // bracket. The new child becomes children[0] and pushes the others up by one. The ", "
        // added after it needs a list that already holds an element, or the JSON would end in a
        // stray comma.
        const std::size_t children = text.find("\"children\": [") + 13;
        return text.insert(children, std::string(child) + ", ");
    };
    // Its own is a complete one, so that only the rule against a second controller refuses it.
    const std::string ownFlow = withChild(flowtest::completeFlowController().dump().c_str());
    const std::string mainScene = withChild(R"({"template": "scenes/main"})");
    // The cases keep bare pointers into ownFlow, mainScene and neverWon, so those strings must
    // stay alive and unchanged until the loop is done.
    const Case cases[] = {
        {"its own flow controller", ownFlow.c_str(), "a level holds no GameManager"},
        {"the main scene placed", mainScene.c_str(), "object.children[0].template: "},
        {"missing", nullptr, "Level2"},
        {"an enemy that never dies", neverWon.c_str(),
         "object.children[2].components[0].enemyModelList[0].enemyTemplate: the enemy of \"templates/BareEnemy\""},
        {"malformed", R"({"object": {"name": )", "malformed JSON"},
        {"breaks a data limit", R"({"object": {"components": [{"type": "GameLevelData", "playerHP": 10}]}})",
         "levelSegmentList"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's broken file from the next. It is declared
        // before the game, so the folder is deleted only after the game that reads it is gone.
        AssetsCopy assets;
        if (c.level2)
            assets.write("levels/Level2", c.level2);
        else
            assets.remove("levels/Level2");
        FlowGame g(storeLevel(2), assets.dir());
        ASSERT_TRUE(g.loaded);
        ASSERT_TRUE(g.gm().levelData);
        EXPECT_EQ(g.gm().levelData->object().name(), "Level1");
        // Falling back counts as a successful load: the reason goes to the log alone, and
        // loadFailure is kept for the case where no level could be loaded at all.
        EXPECT_TRUE(g.gm().loadFailure.empty());
        ASSERT_EQ(g.logLines.size(), 1u);
        EXPECT_NE(g.logLines[0].find("Level2"), std::string::npos) << g.logLines[0];
        EXPECT_NE(g.logLines[0].find(c.mentions), std::string::npos) << g.logLines[0];
        // The one line has to give three things: the file that failed, why it was refused, and the
        // level played instead.
        EXPECT_NE(g.logLines[0].find("level 1"), std::string::npos) << g.logLines[0];
        EXPECT_EQ(g.events("scene").at(0)["level"], 1);
        g.step(3);  // the scene runs on without a level 2

        // Level 1 throughout: its title and number, and its win stores level 2 with its reward.
        EXPECT_EQ(title(g), "第1关");
        EXPECT_EQ(g.gm().GetCurrentLevel(), 1);
        // Unlike an out-of-range number, which is overwritten with 1, a valid number whose
        // template fails stays in the store.
        EXPECT_EQ(g.engine.store().get(CurrentLevel), 2) << "nothing stored is lost before the win";
        g.gm().GameWin();
        g.runFor(2.1);
        EXPECT_EQ(g.engine.store().get(CurrentLevel), 2);
        // The store held 2 before the win as well, so the level number alone would not show that
        // anything was saved. The coins do: they started from an empty store and must equal level
        // 1's reward of 50.
        EXPECT_EQ(g.engine.store().get(game::SaveKeys::Coin), g.gm().levelData->reward);
        EXPECT_EQ(g.gm().levelData->reward, 50);
    }
}

TEST(FlowLevelNumber, NoLevelOneLeavesTheReasonAndDoesNotCrash) {
    AssetsCopy assets;
    assets.remove("levels/Level1");
    // Nothing is stored, so level 1 is asked for, and with its file removed there is nothing left
    // to fall back on.
    FlowGame g({}, assets.dir());
    EXPECT_FALSE(g.gm().levelData);
    EXPECT_NE(g.gm().loadFailure.find("Level1"), std::string::npos) << g.gm().loadFailure;
    ASSERT_EQ(g.logLines.size(), 1u);
    EXPECT_EQ(g.logLines[0], g.gm().loadFailure);
    // From here on the test passes by getting to its end: a pointer press, frames, the start of
    // play and damage must each cope with levelData being null.
    g.press({540, 960});
    g.step(3);
    g.gm().TapToPlay();
    g.gm().AddDamageToPlayer(5);
    g.step();
}
