// The tables of texts: the shipped ones have the same keys and a text for every key the scenes,
// templates and code name; the check names each kind of fault in a copy of the assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/ui/Language.h"
#include "game/ui/TextKeys.h"
#include "platform/core/Json.h"

namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// A stream that failed to open reaches the parser as empty input, so a missing file is a parse
// failure here, not an empty table.
platform::Json readJson(const fs::path& file) {
    std::ifstream in(file);
    return platform::Json::parse(in);
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so a check run right afterwards reads the whole of it.
void writeJson(const fs::path& file, const platform::Json& json) { std::ofstream(file, std::ios::trunc) << json.dump(1); }

TEST(TextTables, TheShippedTablesHaveTheSameKeysAndATextForEveryKeyNamed) {
    const auto problems = game::CheckTexts(RIDGELINE_SOURCE_ASSETS);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(TextTables, TheCheckNamesEachFaultOfACopy) {
    const fs::path source = RIDGELINE_SOURCE_ASSETS;
    // The process id keeps test processes running at the same time out of each other's copies.
    const fs::path dir = fs::temp_directory_path() / ("ridgeline-texts-check-" + std::to_string(::getpid()));
    struct Case {
        const char* what;
        // Runs later, in the loop, on a fresh copy; the lambdas hold `dir` and `code` by
        // reference, so both must outlive the table of cases.
        std::function<void()> damage;
        // Part of the one expected problem, not always its full text: the cases of a broken or
        // missing table give just the file name.
        std::string says;
    };
    const std::string code(game::TextKeys::ShopEquipped);
    const Case cases[] = {
        {"a key the English table lacks",
         [&] {
             auto en = readJson(dir / "texts/en.json");
             // Only en loses the key. The zh table still has it, so the difference between the
             // tables is what gets reported.
             en.erase(code);
             writeJson(dir / "texts/en.json", en);
         },
         "texts: the en table has no text for " + code},
        {"a key only the English table has",
         [&] {
             auto en = readJson(dir / "texts/en.json");
             en["shop.extra"] = "Extra";
             writeJson(dir / "texts/en.json", en);
         },
         "texts: the en table has keys the zh table lacks: shop.extra"},
        {"a key the code names and no table has",
         [&] {
             // Taken out of both tables, the key leaves their key sets equal, so the comparison
             // stays quiet and only the search for named keys reports it, once and against zh.
             for (const char* l : {"zh", "en"}) {
                 auto t = readJson(dir / "texts" / (std::string(l) + ".json"));
                 t.erase(code);
                 writeJson(dir / "texts" / (std::string(l) + ".json"), t);
             }
         },
         "texts: the game shows keys the zh table has no text for: " + code},
        {"a key a template names and no table has",
         [&] {
             auto gun = readJson(dir / "templates/weapons/Carbine.json");
             // The tables are untouched; the template now asks for a key that neither has.
             gun["components"][0]["descriptionTextKey"] = "gun.nowhere";
             writeJson(dir / "templates/weapons/Carbine.json", gun);
         },
         "texts: the game shows keys the zh table has no text for: gun.nowhere"},
        {"a key a scene label names and no table has",
         [&] { writeJson(dir / "scenes/extra.json", {{"objects", {{{"components", {{{"type", "Label"}, {"textKey", "x.y"}}}}}}}}); },
         "texts: the game shows keys the zh table has no text for: x.y"},
        {"a broken English table", [&] { std::ofstream(dir / "texts/en.json", std::ios::trunc) << "{\"a\": "; }, "en.json"},
        {"no Chinese table", [&] { fs::remove(dir / "texts/zh.json"); }, "zh.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing, so damage done by the case before, or files left by a run
        // that stopped early, cannot add problems.
        fs::remove_all(dir);
        // The recursive copy makes the last folder of its target path but not the parents, so
        // `dir` has to exist first.
        fs::create_directories(dir);
        for (const char* folder : {"scenes", "templates", "texts"})
            fs::copy(source / folder, dir / folder, fs::copy_options::recursive);
        // Proves the copy passes before it is damaged, so whatever is found below comes from this
        // case alone.
        ASSERT_TRUE(game::CheckTexts(dir).empty());
        c.damage();
        const auto problems = game::CheckTexts(dir);
        // One fault must give one problem, with no follow-up reports; stopping here also keeps
        // `problems[0]` from reading an empty list.
        ASSERT_EQ(problems.size(), 1u) << joined(problems);
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }
    fs::remove_all(dir);
}

}  // namespace
