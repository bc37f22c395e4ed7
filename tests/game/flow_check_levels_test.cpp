// The level checks: every data limit named with its file and JSON path, the shipped levels
// passing, and the --check-levels command on a broken copy of the shipped levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "flow_fixture.h"
#include "game/flow/LevelChecker.h"
#include "platform/core/Loader.h"

namespace fs = std::filesystem;
using platform::Json;

namespace {

// Reads the whole file into a string before parsing. A path that cannot be opened gives empty
// text, which the parser rejects by throwing, so a misplaced fixture ends the test instead of
// passing as an empty level.
Json readJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
}

// Puts one problem on each line for the failure messages, so a failed count still shows what the
// checker found.
std::string joined(const std::vector<game::LevelProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += p.line() + "\n";
    return out;
}

// file is relative to the assets folder and path must match in full, while what is only a piece of
// the message, so the wording around it may change.
struct Expected {
    const char* file;
    const char* path;
    const char* what;
};

// Each expected problem is found by its file, at its path, with its words.
void expectProblems(const std::vector<game::LevelProblem>& problems, const fs::path& dir,
                    std::initializer_list<Expected> expected) {
    // Only the first problem of each file is compared, so a second one in the same file would go
    // unnoticed here. The callers therefore pin the total with ASSERT_EQ first. The file is
    // compared as a whole string, so dir has to be the same path the loader was given.
    for (const auto& e : expected) {
        const auto p = std::find_if(problems.begin(), problems.end(),
                                    [&](const game::LevelProblem& q) { return q.file == (dir / e.file).string(); });
        // Stops before the end iterator is dereferenced below. A fatal assertion returns from this
        // helper only; the calling test carries on after it.
        ASSERT_NE(p, problems.end()) << e.file << "\n" << joined(problems);
        EXPECT_EQ(p->path, e.path);
        EXPECT_NE(p->what.find(e.what), std::string::npos) << p->what;
    }
}

// The fixture's run level: children 0-2 are path nodes, 3-5 the waves w00, w01, w10.
Json& data(Json& level) { return level["object"]["components"][0]; }
// Like data above, this returns a reference into the level, so an assignment or erase in a case
// changes the document that is then written out.
Json& wave(Json& level, int child) { return level["object"]["children"][child]["components"][0]; }

}  // namespace

// Each case damages one aspect of a fresh copy of the valid level, writes it over Level1 in the
// temporary assets and runs the checker on it. The case passes when at least one problem has the
// expected path ending and words. Further problems are tolerated, because one bad value can break
// several rules at once.
TEST(FlowCheckLevels, EachDataLimitIsNamedWithItsPath) {
    // path is the end of the reported JSON path and mentions a piece of its message. Both must be
    // met by the same problem, so the right words at the wrong place do not count.
    struct Case {
        const char* name;
        std::function<void(Json&)> mutate;
        const char* path;
        const char* mentions;
    };
    const std::string w00 = "object.children[3].components[0]";
    const std::string lp = "object.components[0]";
    // The indexes follow from the fixture: its children are 0 to 5, so an object pushed by a case
    // becomes children[6]. Likewise erase(2) on the creation points of w00 takes away the third,
    // which leaves 2 points for its 3 models.
    const Case cases[] = {
        {"fewer creation points than models", [](Json& l) { wave(l, 3)["enemyGenPoint"].erase(2); },
         ".enemyGenPoint", "2 creation points for 3 enemy models"},
        {"a wave without models", [](Json& l) { wave(l, 4)["enemyModelList"] = Json::array(); }, ".enemyModelList",
         "at least one enemy model"},
        {"walkers without patrol points", [](Json& l) { wave(l, 5)["enemyPatrolPoint"] = Json::array(); },
         ".enemyPatrolPoint", "at least one patrol point"},
        {"a patrol point without EnemyPoint", [](Json& l) { wave(l, 3)["enemyPatrolPoint"][1] = "#g000"; },
         ".enemyPatrolPoint[1]", "carries no EnemyPoint"},
        {"an enemy template without EnemyBase",
         [](Json& l) { wave(l, 4)["enemyModelList"][0]["enemyTemplate"] = "templates/NotAnEnemy"; },
         ".enemyModelList[0].enemyTemplate", "carries no EnemyBase"},
        {"a negative reward", [](Json& l) { data(l)["reward"] = -5; }, ".reward", "is -5"},
        {"no player health", [](Json& l) { data(l)["playerHP"] = 0; }, ".playerHP", "health is 0; it must be above 0"},
        {"a negative player health", [](Json& l) { data(l)["playerHP"] = -20; }, ".playerHP", "health is -20"},
        {"the player health left out", [](Json& l) { data(l).erase("playerHP"); }, ".playerHP", "not given"},
        // Another flow controller would load the level again, and its copy another, without end.
        {"a flow controller of the level's own",
         [](Json& l) { l["object"]["children"].push_back(flowtest::completeFlowController()); },
         ".children[6].components[0]", "a level holds no GameManager"},
        {"a template with a flow controller",
         [](Json& l) { l["object"]["children"].push_back({{"template", "templates/HoldsFlowController"}}); },
         ".children[6].template", "\"templates/HoldsFlowController\" holds a GameManager"},
        {"the main scene placed", [](Json& l) { l["object"]["children"].push_back({{"template", "scenes/main"}}); },
         ".children[6].template", "a template file holds \"object\""},
        {"an enemy that is a bare EnemyBase",
         [](Json& l) { wave(l, 4)["enemyModelList"][0]["enemyTemplate"] = "templates/BareEnemy"; },
         ".enemyModelList[0].enemyTemplate", "bare EnemyBase, which never dies"},
        {"an enemy without a health",
         [](Json& l) { wave(l, 3)["enemyModelList"][2]["enemyTemplate"] = "templates/EnemyWithoutHealth"; },
         ".enemyModelList[2].enemyTemplate", "(TestEnemy) has no health that hands its death to it"},
        {"an enemy whose health names no controller",
         [](Json& l) { wave(l, 5)["enemyModelList"][1]["enemyTemplate"] = "templates/EnemyHealthOfNobody"; },
         ".enemyModelList[1].enemyTemplate", "\"#e/TestEnemy\""},
        {"an enemy whose health no shot can reach",
         [](Json& l) { wave(l, 4)["enemyModelList"][0]["enemyTemplate"] = "templates/EnemyOutOfReach"; },
         ".enemyModelList[0].enemyTemplate", "no collider at or below it"},
        {"a later path of one node", [](Json& l) { data(l)["playerPathList"][1]["path"].erase(1); },
         ".playerPathList[1].path", "at least two nodes"},
        {"a path missing", [](Json& l) { data(l)["playerPathList"].erase(1); }, ".playerPathList",
         "1 paths for 2 segments"},
        {"no segments", [](Json& l) { data(l)["levelSegmentList"] = Json::array(); }, ".levelSegmentList",
         "at least one segment"},
        {"a segment without waves", [](Json& l) { data(l)["levelSegmentList"][1]["enemyWaves"] = Json::array(); },
         ".levelSegmentList[1].enemyWaves", "at least one wave"},
        {"a car level of two segments",
         [](Json& l) {
             // The car is named but both segments are kept, so the segment count is wrong whatever
             // the car turns out to be.
             data(l)["currentLevelType"] = "PLAYER_CAR";
             data(l)["playerCar"] = "#n00";
         },
         ".levelSegmentList", "exactly one segment"},
        {"a car level without its jeep",
         [](Json& l) {
             // Segment and path 1 go together: this leaves one segment with one path, as a car
             // level needs, so neither count is at fault and the absent playerCar is what remains
             // to report.
             data(l)["currentLevelType"] = "PLAYER_CAR";
             data(l)["levelSegmentList"].erase(1);
             data(l)["playerPathList"].erase(1);
         },
         ".playerCar", "jeep"},
        {"a helicopter wave without the helicopter", [](Json& l) { wave(l, 5)["isInCop"] = true; }, ".isInCop",
         "helicopter"},
        {"a helicopter soldier without the helicopter",
         [](Json& l) { wave(l, 5)["enemyModelList"][0]["enemyType"] = "SodierFromCop"; }, ".enemyModelList",
         "helicopter"},
        {"a jeep without its gun",
         [](Json& l) {
             // Trimmed to one segment as in the case above. Here playerCar does refer to an object
             // that exists, so the check gets past the missing jeep and on to the component the
             // object should carry.
             data(l)["currentLevelType"] = "PLAYER_CAR";
             data(l)["levelSegmentList"].erase(1);
             data(l)["playerPathList"].erase(1);
             data(l)["playerCar"] = "#n00";
         },
         ".playerCar", "the jeep \"#n00\" carries no JeepCar"},
        {"a helicopter that is no Copter",
         [](Json& l) {
             // isInCop makes the level need a helicopter, and naming an existing object gets past
             // the check for an absent one to the check of its component.
             wave(l, 5)["isInCop"] = true;
             data(l)["copters"] = "#n00";
         },
         ".copters", "the helicopter \"#n00\" carries no Copter"},
        {"a helicopter without its flight points",
         [](Json& l) {
             // Goes one step further than the case before: the helicopter exists and carries a
             // Copter, but only copStartPos is filled in. The reported path ends in the field left
             // out, copStopPos.
             wave(l, 5)["isInCop"] = true;
             data(l)["copters"] = "#heli";
             l["object"]["children"].push_back(
                 {{"id", "heli"}, {"name", "Heli"}, {"components", {{{"type", "Copter"}, {"copStartPos", "#n00"}}}}});
         },
         ".copStopPos", "a helicopter needs its copStopPos"},
        {"a gun car in the first wave",
         [](Json& l) { wave(l, 3)["enemyModelList"][0]["enemyTemplate"] = "templates/GunlessCar"; },
         ".enemyModelList[0]", "fires from the start menu on"},
        {"a gun car without its gun",
         [](Json& l) { wave(l, 4)["enemyModelList"][0]["enemyTemplate"] = "templates/GunlessCar"; },
         ".enemyModelList[0].enemyTemplate", "needs its gun"},
        {"an explosive object without a renderer",
         [](Json& l) {
             // The collider is component 0 and the Explorer component 1, so the expected path
             // ending in .components[1] blames the Explorer and not the collider beside it.
             l["object"]["children"].push_back(
                 {{"name", "Barrel"}, {"components", {{{"type", "BoxCollider"}}, {{"type", "Explorer"}}}}});
         },
         ".components[1]", "needs a MeshRenderer"},
        {"a kill zone without a trigger",
         [](Json& l) {
             // The BoxCollider is written without any trigger setting. As with the barrel, the
             // problem is expected at index 1, on the component that needs the trigger.
             l["object"]["children"].push_back(
                 {{"name", "Pit"}, {"components", {{{"type", "BoxCollider"}}, {{"type", "BulletHole"}}}}});
         },
         ".components[1]", "needs a trigger collider"},
    };
    // Read once from the fixture folder and not from the copy, whose Level1 is overwritten by
    // every case.
    const Json base = readJson(flowtest::fixtureAssets() / "levels/Level1.json");
    flowtest::AssetsCopy assets;
    // Hides the flow controller one level down, as a child of the template's root, so the case
    // that places this template shows that the search goes below the root object.
    assets.write("templates/HoldsFlowController",
                 Json{{"object", {{"name", "Outpost"}, {"children", Json::array({flowtest::completeFlowController()})}}}}.dump());
    // The untouched level must pass first. Otherwise a problem already in the fixture could
    // satisfy a case whose own damage went unseen.
    platform::Loader clean(assets.dir());
    ASSERT_TRUE(game::checkLevel(clean, "levels/Level1").empty()) << joined(game::checkLevel(clean, "levels/Level1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A deep copy, so the damage of one case does not carry over into the next.
        Json level = base;
        c.mutate(level);
        assets.write("levels/Level1", level.dump(1));
        platform::Loader loader(assets.dir());  // a fresh cache per case
        const auto problems = game::checkLevel(loader, "levels/Level1");
        // Ends the whole test at the first case that raises nothing, while the EXPECT_TRUE below
        // lets the remaining cases run.
        ASSERT_FALSE(problems.empty());
        // Compares the end of the path. For "object.components[0].reward", 27 characters, and
        // ".reward", 7, the comparison starts at 27 - 7 = 20. The size test has to come first: for
        // a shorter path the unsigned subtraction would wrap round and compare would throw.
        const bool named = std::any_of(problems.begin(), problems.end(), [&](const game::LevelProblem& p) {
            return p.file.find("Level1.json") != std::string::npos && p.path.size() >= std::string(c.path).size() &&
                   p.path.compare(p.path.size() - std::string(c.path).size(), std::string::npos, c.path) == 0 &&
                   p.what.find(c.mentions) != std::string::npos;
        });
        EXPECT_TRUE(named) << joined(problems);
    }
}

// An id that resolves to nothing gives exactly one problem, with a path that goes down to the
// entry in the list. The count of one also shows that no level rules are reported on top of it.
TEST(FlowCheckLevels, ABrokenReferenceIsTheLoadersOneLine) {
    flowtest::AssetsCopy assets;
    Json level = readJson(flowtest::fixtureAssets() / "levels/Level1.json");
    wave(level, 3)["enemyGenPoint"][0] = "#nowhere";
    assets.write("levels/Level1", level.dump(1));
    platform::Loader loader(assets.dir());
    const auto problems = game::checkLevel(loader, "levels/Level1");
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0].path, "object.children[3].components[0].enemyGenPoint[0]");
    EXPECT_NE(problems[0].what.find("nowhere"), std::string::npos);
}

// The check of all levels covers templates that no level here was changed to use. The assertions
// index the list directly, so they also rely on the problem of Armed coming before that of Unseen.
TEST(FlowCheckLevels, ATemplateNamingAMissingModelOrNodeIsRefused) {
    flowtest::AssetsCopy assets;
    // Armed needs a model that can be found; without the models folder it would be refused for its
    // model and never show the missing node.
    fs::copy(fs::path(RIDGELINE_TEST_DATA) / "models", assets.dir() / "models", fs::copy_options::recursive);
    // The attachment sits on a child and reaches the renderer through the root's id, so the
    // expected path names the child's component, where the bad node is written, and not the model.
    assets.write("templates/Armed", R"({"object": {"id": "man", "components": [{"type": "ModelRenderer", "model": "models/Fixture"}],
        "children": [{"components": [{"type": "ModelAttach", "model": "#man/ModelRenderer", "node": "grip.R"}]}]}})");
    assets.write("templates/Unseen", R"({"object": {"components": [{"type": "ModelRenderer", "model": "models/Gone"}]}})");
    platform::Loader loader(assets.dir());
    const auto problems = game::checkAllLevels(loader);
    ASSERT_EQ(problems.size(), 2u) << joined(problems);
    EXPECT_EQ(problems[0].file, (assets.dir() / "templates/Armed.json").string());
    EXPECT_EQ(problems[0].path, "object.children[0].components[0].node");
    EXPECT_NE(problems[0].what.find("has no node \"grip.R\""), std::string::npos) << problems[0].what;
    EXPECT_EQ(problems[1].path, "object.components[0].model");
    EXPECT_NE(problems[1].what.find("missing model"), std::string::npos) << problems[1].what;
}

// The shop, the weapon bar and the avatar all read one catalogue: a scene without it, or listing a
// gun twice, is refused before anything is built.
TEST(FlowCheckLevels, AGunCatalogueMissingOrListingAGunTwiceIsRefused) {
    flowtest::AssetsCopy assets;
    // Builds the same scene around two varying parts. The shooter is always component 0 and the
    // catalogue component 1 of the first object, which is where the expected paths get their
    // indexes. The ids a and b exist in each scene, so the gun references resolve.
    const auto scene = [](const std::string& shooter, const std::string& guns) {
        return R"({"objects": [{"id": "p", "components": [)" + shooter + R"(,
            {"type": "GunCatalogue", "guns": )" + guns + R"(}], "children": [
            {"id": "a", "components": [{"type": "WeaponPlayer"}]}, {"id": "b", "components": [{"type": "WeaponPlayer", "weaponID": 1}]}]}]})";
    };
    const std::string armed = R"({"type": "ShootController", "catalogue": "#p/GunCatalogue", "rightHand": "#p"})";
    // Gun a stands at index 0 and again at index 2. The repeat is blamed and not the first entry,
    // hence guns[2].
    assets.write("scenes/Twice", scene(armed, R"(["#a/WeaponPlayer", "#b/WeaponPlayer", "#a/WeaponPlayer"])"));
    assets.write("scenes/Unarmed", scene(R"({"type": "ShootController"})", R"(["#a/WeaponPlayer"])"));
    // The valid counterpart: with exactly two problems expected in all, this scene must raise
    // none.
    assets.write("scenes/Fine", scene(armed, R"(["#a/WeaponPlayer", "#b/WeaponPlayer"])"));
    platform::Loader loader(assets.dir());
    const auto problems = game::checkAllLevels(loader);
    ASSERT_EQ(problems.size(), 2u) << joined(problems);
    expectProblems(problems, assets.dir(),
                   {{"scenes/Twice.json", "objects[0].components[1].guns[2]", "listed twice"},
                    {"scenes/Unarmed.json", "objects[0].components[0]", "needs its \"catalogue\""}});
}

// A state plays the clip it names, or the clip called like the state when it names none. The four
// templates cover a valid mix, each of the two ways to fail, and an animator with no model to
// compare with.
TEST(FlowCheckLevels, AnAnimatorStateWhoseClipTheModelLacksIsRefused) {
    flowtest::AssetsCopy assets;
    fs::copy(fs::path(RIDGELINE_TEST_DATA) / "models", assets.dir() / "models", fs::copy_options::recursive);
    // The fixture model's clips are bend, idle and turn.
    assets.write("templates/Plays", R"({"object": {"components": [{"type": "ModelRenderer", "model": "models/Fixture"},
        {"type": "Animator", "states": [{"state": "idle"}, {"state": "wave", "clip": "bend"}, {"state": "turn", "loop": false}]}]}})");
    // The Animator comes before the ModelRenderer, so the check cannot depend on component order.
    // State 0, idle, is in the model and passes; state 1, run, has no clip of its own, so the path
    // ends in .state.
    assets.write("templates/ByName", R"({"object": {"components": [{"type": "Animator", "state": "idle",
        "states": [{"state": "idle"}, {"state": "run"}]}, {"type": "ModelRenderer", "model": "models/Fixture"}]}})");
    // The state's name is a clip of the model, yet the clip it names is not. The explicit clip
    // decides, and the path ends in .clip.
    assets.write("templates/ByClip", R"({"object": {"components": [{"type": "ModelRenderer", "model": "models/Fixture"},
        {"type": "Animator", "states": [{"state": "bend", "clip": "bow"}]}]}})");
    // Without a ModelRenderer there are no clips to compare with, so this template is expected to
    // raise nothing.
    assets.write("templates/Unshown", R"({"object": {"components": [{"type": "Animator", "states": [{"state": "run"}]}]}})");
    platform::Loader loader(assets.dir());
    const auto problems = game::checkAllLevels(loader);
    ASSERT_EQ(problems.size(), 2u) << joined(problems);
    expectProblems(problems, assets.dir(),
                   {{"templates/ByClip.json", "object.components[1].states[0].clip", "has no clip \"bow\""},
                    {"templates/ByName.json", "object.components[0].states[1].state", "has no clip \"run\""}});
}

TEST(FlowCheckLevels, TheShippedLevelsPass) {
    platform::Loader loader(RIDGELINE_SOURCE_ASSETS);
    const auto problems = game::checkAllLevels(loader);
    EXPECT_TRUE(problems.empty()) << joined(problems);
    // An empty problem list does not by itself show that the four level files are there, so their
    // presence is tested separately.
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(fs::exists(fs::path(RIDGELINE_SOURCE_ASSETS) / ("levels/Level" + std::to_string(n) + ".json"))) << n;
}

// Runs the real program twice on a copy of the shipped assets: once intact, expecting status 0,
// then with Level2 replaced, expecting status 2 and a line for each fault.
TEST(FlowCheckLevels, TheCommandFailsOnABrokenCopyNamingFileAndPaths) {
    // The process id keeps test processes running at the same time apart. Clearing the folder
    // first removes what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("ridgeline-check-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(RIDGELINE_SOURCE_ASSETS) / "levels", dir / "levels", fs::copy_options::recursive);
    fs::copy(fs::path(RIDGELINE_SOURCE_ASSETS) / "templates", dir / "templates", fs::copy_options::recursive);
    fs::copy(fs::path(RIDGELINE_SOURCE_ASSETS) / "texts", dir / "texts");
    // Linked instead of copied. The target must be an absolute path, since a relative one would be
    // resolved against the temporary folder. The final remove_all deletes the link and not the
    // models behind it.
    fs::create_directory_symlink(fs::path(RIDGELINE_SOURCE_ASSETS) / "models", dir / "models");
    // The quotes keep paths with spaces in one piece. The order of the redirections matters: 2>&1
    // after the file sends errors into out.txt as well, which each run overwrites.
    const auto run = [&]() {
        std::string cmd = "'";  // built in steps: GCC 12 warns falsely on "lit" + std::string
        cmd += RIDGELINE_BINARY;
        cmd += "' --check-levels --assets '";
        cmd += dir.string();
        cmd += "' >'";
        cmd += (dir / "out.txt").string();
        cmd += "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "out.txt");
        std::stringstream s;
        s << in.rdbuf();
        // std::system returns a wait status, not an exit code. Any ending other than a normal exit
        // becomes -1, which matches neither expected value.
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str());
    };
    const auto [okStatus, okText] = run();
    EXPECT_EQ(okStatus, 0) << okText;
    EXPECT_NE(okText.find("no problems"), std::string::npos) << okText;

    // Level2.json is already there from the copy above, and copy_file would throw on it without
    // overwrite_existing.
    fs::copy_file(fs::path(RIDGELINE_TEST_DATA) / "levels/Level2.json", dir / "levels/Level2.json",
                  fs::copy_options::overwrite_existing);
    const auto [status, text] = run();
    EXPECT_EQ(status, 2) << text;
    const std::string file = (dir / "levels/Level2.json").string();
    // The colon and space after each path pin its end: "enemyGenPoint: " is not satisfied by a
    // problem reported at enemyGenPoint[0].
    for (const char* path : {": object.components[0].playerPathList[1].path: ",
                             ": object.children[1].children[1].components[0].enemyGenPoint: ",
                             ": object.children[2].children[0].components[0].enemyPatrolPoint[0]: "})
        EXPECT_NE(text.find(file + path), std::string::npos) << path << "\n" << text;
    EXPECT_EQ(text.find("Level1.json"), std::string::npos) << "the intact levels raise nothing\n" << text;
    // The checks above are all EXPECTs, which do not return, so the folder is removed even when
    // one of them fails.
    fs::remove_all(dir);
}
