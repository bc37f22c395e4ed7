// The level survey: the designer's figures of a level, and what its own ground cannot carry (an
// enemy that walks to no patrol point, a path node off the walkable ground, a helicopter hovering
// over a roof), each named with its file and JSON path; the shipped levels pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <unistd.h>

#include "game/flow/LevelSurvey.h"
#include "platform/core/Json.h"
#include "platform/core/Loader.h"

namespace fs = std::filesystem;
using platform::Json;

namespace {

// Used as the message of failed checks, with one problem to a line; an empty list gives an empty
// string.
std::string joined(const std::vector<game::LevelProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += p.line() + "\n";
    return out;
}

// The shipped templates and one level file, in a folder of its own.
class SurveyAssets {
public:
    // The process id keeps test processes that run side by side apart, but two of these objects in
    // one process would share the folder, and the second would wipe the first's files. Keep one
    // alive at a time.
    SurveyAssets() : dir_(fs::temp_directory_path() / ("ridgeline-survey-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "levels");
        fs::copy(fs::path(RIDGELINE_SOURCE_ASSETS) / "templates", dir_ / "templates", fs::copy_options::recursive);
        // The models are linked, not copied. Removing the folder later deletes the link and leaves
        // the shipped models alone.
        fs::create_directory_symlink(fs::path(RIDGELINE_SOURCE_ASSETS) / "models", dir_ / "models");
        std::ifstream in(fs::path(RIDGELINE_TEST_DATA) / "levels/Reach.json");
        std::stringstream s;
        s << in.rdbuf();
        base_ = Json::parse(s.str());
    }
    ~SurveyAssets() {
        // The error code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Each call starts from a copy of the parsed fixture, so changes never add up from one case to
    // the next. The callback gets the level's root object, not the whole document, and may be
    // empty to survey the fixture as it is.
    game::LevelSurvey survey(const std::function<void(Json&)>& mutate) const {
        Json level = base_;
        if (mutate) mutate(level["object"]);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it. Keeping it in a variable would let the survey
        // read an incomplete file.
        std::ofstream(dir_ / "levels/Level1.json") << level.dump(1);
        platform::Loader loader(dir_);
        return game::surveyLevel(loader, "levels/Level1");
    }

private:
    fs::path dir_;
    Json base_;
};

// Returns a reference into the document, so assigning through it edits the level. The index is the
// object's place in Reach.json, so reordering that file's children shifts what the mutations below
// change and the paths they expect.
Json& child(Json& o, int i) { return o["children"][i]; }
// Relies on the wave being the child's first component: wave(l, 5) is children[5].components[0].
Json& wave(Json& o, int i) { return child(o, i)["components"][0]; }

}  // namespace

TEST(FlowLevelSurvey, TheFiguresCountSegmentsWavesEnemiesByKindHealthAndReward) {
    SurveyAssets assets;
    const game::LevelSurvey s = assets.survey({});
    EXPECT_TRUE(s.problems.empty()) << joined(s.problems);
    const game::LevelFigures& f = s.figures;
    EXPECT_EQ(f.name, "Level1");
    EXPECT_EQ(f.type, "run");
    EXPECT_EQ(f.segments, 1);
    EXPECT_EQ(f.waves, 2);
    EXPECT_EQ(f.enemyCount, 3);
    EXPECT_FLOAT_EQ(f.totalHealth, 230);
    EXPECT_EQ(f.reward, 120);
    const std::string table = game::figuresTable({s});
    EXPECT_NE(table.find("dropped"), std::string::npos) << table;
    // The spacing is part of the check, so a change of column width fails here. After the type
    // come 1 segment, 2 waves, 3 enemies, 1 dropped, 230 health and 120 reward, then the kinds in
    // name order.
    EXPECT_NE(table.find("Level1   run         1     2       3       1     230    120  Sniper 1, Soldier 2"), std::string::npos)
        << table;
}

// The helicopter's rope soldiers count by their kind like everyone else, and apart as dropped; an
// enemy of a helicopter wave that walks in is not dropped.
TEST(FlowLevelSurvey, DroppedSoldiersCountByKindAndAsDropped) {
    const Json walker = {{"enemyTemplate", "templates/enemies/Soldier"}, {"enemyType", "Soldier"}, {"maxHP", 100}};
    struct Case {
        const char* name;
        std::function<void(Json&)> mutate;
        std::map<std::string, int> kinds;
        int dropped;
    };
    // The cases pull kind and drop apart. Changing enemyTemplate turns one Soldier into a
    // RocketSoldier and leaves dropped at 1; changing enemyType to "Soldier" keeps the kinds as
    // they were and takes dropped to 0. So the kind follows the template, and the drop follows the
    // type.
    const Case cases[] = {
        {"a rope soldier", {}, {{"Soldier", 2}, {"Sniper", 1}}, 1},
        {"a rope rocket soldier",
         [](Json& l) { wave(l, 5)["enemyModelList"][0]["enemyTemplate"] = "templates/enemies/RocketSoldier"; },
         {{"RocketSoldier", 1}, {"Soldier", 1}, {"Sniper", 1}}, 1},
        {"a walker beside the rope soldier",
         [&](Json& l) {
             // The model and its creation point are added together because the two lists are
             // matched by index: enemy model 1 starts at point 1.
             wave(l, 5)["enemyModelList"].push_back(walker);
             wave(l, 5)["enemyGenPoint"].push_back("#g0");
         },
         {{"Soldier", 3}, {"Sniper", 1}}, 1},
        {"no helicopter wave", [](Json& l) { wave(l, 5)["enemyModelList"][0]["enemyType"] = "Soldier"; },
         {{"Soldier", 2}, {"Sniper", 1}}, 0},
    };
    SurveyAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const game::LevelFigures f = assets.survey(c.mutate).figures;
        EXPECT_EQ(f.enemies, c.kinds);
        EXPECT_EQ(f.dropped, c.dropped);
    }
}

TEST(FlowLevelSurvey, WhatTheGroundCannotCarryIsNamedWithItsPath) {
    struct Case {
        const char* name;
        std::function<void(Json&)> mutate;
        const char* path;
        const char* mentions;
    };
    // The path expected is that of the object reported, which need not be the one moved. With the
    // patrol point, children[2], shut in the shed, the complaint is about the creation point,
    // children[0], whose enemy has nowhere to go. With no ground at all, it is about the level's
    // own component.
    const Case cases[] = {
        {"a creation point on a ledge with no way down",
         [](Json& l) { child(child(l, 4), 0)["position"] = Json::array({12, 3, 20}); }, "object.children[4].children[0]",
         "\"Gen0\" (model 0) cannot walk to any patrol point"},
        {"a creation point out in the void",
         [](Json& l) { child(child(l, 4), 1)["position"] = Json::array({60, 0, 24}); }, "object.children[4].children[1]",
         "\"Gen1\" of enemy model 1 is off the navigation mesh"},
        {"patrol points all inside the shed",
         [](Json& l) { child(child(l, 4), 2)["position"] = Json::array({-8, 0, 20}); }, "object.children[4].children[0]",
         "cannot walk to any patrol point"},
        {"the patrol point just inside the shed's wall, where a soldier only comes near it",
         [](Json& l) { child(child(l, 4), 2)["position"] = Json::array({-6.3, 0, 20}); }, "object.children[4].children[0]",
         "cannot walk to any patrol point"},
        {"a path node beyond the ground", [](Json& l) { child(child(l, 3), 1)["position"] = Json::array({0, 0, 40}); },
         "object.children[3].children[1]", "the path node \"Node1\" is off the navigation mesh"},
        {"a hover point over the shed's roof",
         [](Json& l) { child(child(l, 7), 1)["position"] = Json::array({-8, 10, 20}); }, "object.children[7].children[1]",
         "over \"Shed\" at height 4.00"},
        {"a hover point over nothing", [](Json& l) { child(child(l, 7), 1)["position"] = Json::array({2, 10, 80}); },
         "object.children[7].children[1]", "over no ground at all"},
        {"a walker of the helicopter wave out in the void",
         [](Json& l) {
             wave(l, 5)["enemyModelList"].push_back({{"enemyTemplate", "templates/enemies/Soldier"}, {"enemyType", "Soldier"}});
             wave(l, 5)["enemyGenPoint"].push_back("#far");
             // The wave already has two children, so the new point is children[2], the path
             // expected below. Its id is what "#far" in the list of creation points refers to.
             child(l, 5)["children"].push_back({{"id", "far"}, {"name", "Far"}, {"position", Json::array({60, 0, 24})}});
         },
         "object.children[5].children[2]", "\"Far\" of enemy model 1 is off the navigation mesh"},
        {"no walkable ground", [](Json& l) { child(l, 0)["components"].erase(1); child(l, 1)["components"].erase(1); },
         "object.components[0]", "brings no walkable ground"},
    };
    SurveyAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const game::LevelSurvey s = assets.survey(c.mutate);
        // One mutation may raise several problems, so it is enough that one of them matches, but
        // that one must have the file, the path and the words together.
        const bool named = std::any_of(s.problems.begin(), s.problems.end(), [&](const game::LevelProblem& p) {
            return p.file.find("Level1.json") != std::string::npos && p.path == c.path &&
                   p.what.find(c.mentions) != std::string::npos;
        });
        EXPECT_TRUE(named) << joined(s.problems);
    }
}

// The fixture walks 8 m to its panel (about 2.3 s); its helicopter's first rope soldier lands 9 s
// after its delay. Only a first segment that opens with the helicopter wave is looked at.
TEST(FlowLevelSurvey, AFirstDropIntoAnOpenSupplyPanelIsAWarningNotAProblem) {
    struct Case {
        const char* name;
        bool dropFirst;
        float delayGen;
        bool warned;
    };
    // The delays 5 and 6 close in on the limit from both sides: landing at 5 + 9 = 14 s is still
    // warned about, landing at 6 + 9 = 15 s is not. The last case has no delay either, but there
    // the helicopter wave does not come first.
    const Case cases[] = {
        {"the drop opens the segment at once", true, 0, true},
        {"the drop opens the segment, landing just before a new player has left the panel", true, 5, true},
        {"the drop opens the segment, landing after the panel", true, 6, false},
        {"a walking wave opens the segment", false, 0, false},
    };
    SurveyAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const game::LevelSurvey s = assets.survey([&](Json& l) {
            // Swapping the order puts the helicopter wave, "#w1", at the front of the first
            // segment; in the fixture's own order the walking wave opens it.
            if (c.dropFirst) l["components"][0]["levelSegmentList"][0]["enemyWaves"] = Json::array({"#w1", "#w0"});
            child(l, 6)["components"][0]["delayGen"] = c.delayGen;
        });
        // Warnings have a list of their own, so a level that is only warned about still counts as
        // free of problems.
        EXPECT_TRUE(s.problems.empty()) << joined(s.problems);
        ASSERT_EQ(s.warnings.size(), c.warned ? 1u : 0u) << joined(s.warnings);
        // Without a warning there is no element 0 to look at below.
        if (!c.warned) continue;
        EXPECT_EQ(s.warnings[0].path, "object.components[0]");
        // The ".0" is fixed text after a whole number, so this works only for whole delays: 5
        // gives "lands 14.0 s after play starts".
        EXPECT_NE(s.warnings[0].what.find("lands " + std::to_string(static_cast<int>(c.delayGen) + 9) + ".0 s after play starts"),
                  std::string::npos)
            << s.warnings[0].what;
    }
}

TEST(FlowLevelSurvey, TheShippedLevelsPassInCampaignOrder) {
    platform::Loader loader(RIDGELINE_SOURCE_ASSETS);
    const auto surveys = game::surveyAllLevels(loader);
    // Asserted before the loop, because an empty list would pass every check in it without looking
    // at a level.
    ASSERT_GE(surveys.size(), 4u);
    for (std::size_t i = 0; i < surveys.size(); ++i) {
        // The order must be by number. Sorted as text, Level10 would come ahead of Level2 and fail
        // here once there are that many levels.
        EXPECT_EQ(surveys[i].figures.name, "Level" + std::to_string(i + 1));
        EXPECT_TRUE(surveys[i].problems.empty()) << joined(surveys[i].problems);
        EXPECT_TRUE(surveys[i].warnings.empty()) << joined(surveys[i].warnings);
        EXPECT_GT(surveys[i].figures.enemyCount, 0) << surveys[i].figures.name;
    }
}
