// The texts service: a label with a key shows its language's text, values filled; another
// language relabels at once; a missing key, a damaged table or a bad name falls back to the
// Chinese table with one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Texts.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Runs the texts service on small zh and en tables written to a temporary assets directory. The
// engine is built on the first call of engine(), so a test can replace a table before anything has
// read it. Labels are tied to keys with show(), after which setLanguage() is expected to rewrite
// them. A captured log shows that each fallback is reported with a single line.
class TextsService : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. The directory is still
        // cleared first, since an aborted run may have left one under the same id.
        dir_ = fs::temp_directory_path() / ("ridgeline-texts-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "texts");
        table("zh", R"({"title": "设置", "level": "第{level}关", "only.zh": "中文才有"})");
        // en has no "only.zh", which gives the fallback tests their missing key.
        table("en", R"({"title": "Settings", "level": "Level {level}"})");
    }
    void TearDown() override {
        // The engine goes before the directory it was pointed at.
        engine_.reset();
        fs::remove_all(dir_);
    }
    void table(const std::string& language, const std::string& json) {
        // The temporary stream closes at the end of the statement, so the table is complete on
        // disk before anything reads it.
        std::ofstream(dir_ / "texts" / (language + ".json"), std::ios::trunc) << json;
    }
    Engine& engine() {
        if (!engine_) {
            EngineConfig config;
            config.assetsDir = dir_;
            engine_ = std::make_unique<Engine>(config);
        }
        return *engine_;
    }
    // The label belongs to the engine's scene, so the reference is dead once engine_ is reset.
    Label& label(const std::string& key) {
        auto& l = engine().scene().createObject(key).addComponent<Label>();
        engine().service<Texts>().show(l, key);
        return l;
    }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(TextsService, LabelsShowTheirKeysTextsWithValuesAndChangeWithTheLanguage) {
    CaptureLog log(engine().log());
    Texts& texts = engine().service<Texts>();
    EXPECT_EQ(texts.language(), "zh") << "Chinese before any choice";
    Label& title = label("title");
    Label& level = engine().scene().createObject("Level").addComponent<Label>();
    // The value fills the placeholder of the same name: "Level {level}" becomes "Level 12".
    texts.show(level, "level", {{"level", "12"}});
    Label& plain = engine().scene().createObject("Plain").addComponent<Label>();
    plain.text = "1250";
    EXPECT_EQ(title.text, "设置");
    EXPECT_EQ(level.text, "第12关");

    ASSERT_TRUE(texts.setLanguage("en"));
    EXPECT_EQ(texts.language(), "en");
    EXPECT_EQ(title.text, "Settings");
    EXPECT_EQ(level.text, "Level 12") << "the values stay with the label";
    EXPECT_EQ(plain.text, "1250") << "a label without a key keeps its text";
    // A key that neither table knows comes back as its own text.
    EXPECT_EQ(texts.get("no.such.key"), "no.such.key");

    ASSERT_TRUE(texts.setLanguage("zh"));
    EXPECT_EQ(title.text, "设置");
    EXPECT_EQ(level.text, "第12关");
    EXPECT_EQ(log.lines().size(), 1u) << "only the en table's missing key";
}

TEST_F(TextsService, AMissingKeyShowsTheChineseTextWithOneLineForTheTable) {
    CaptureLog log(engine().log());
    // Shown in Chinese first, so the switch to en has to look the key up again and fall back.
    Label& only = label("only.zh");
    ASSERT_TRUE(engine().service<Texts>().setLanguage("en"));
    EXPECT_EQ(only.text, "中文才有");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("en table has no text for only.zh"), std::string::npos) << log.lines()[0];
}

TEST_F(TextsService, ATableThatCannotBeReadOrABadNameKeepsTheLanguageShown) {
    struct Case {
        const char* what;
        std::string language, json;  // json: the en table written first, when not empty
        std::string says;
    };
    // The name "../texts/en" would lead to a table that exists, so it must be refused for its form
    // and not for a missing file.
    const Case cases[] = {
        {"not JSON", "en", "{\"title\": ", "en.json"},
        {"not an object", "en", "[\"Settings\"]", "expected an object"},
        {"a text that is a number", "en", R"({"title": 3})", "$.title: expected a text"},
        {"no such table", "fr", "", "fr.json"},
        {"a path for a name", "../texts/en", "", "no language named"},
        {"an empty name", "", "", "no language named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.json.empty()) table("en", c.json);
        // A fresh engine for each case starts in zh with no table loaded. It has to be replaced
        // before the new CaptureLog attaches to its log; the previous capture ended with its loop
        // pass.
        engine_.reset();
        CaptureLog log(engine().log());
        Label& title = label("title");
        EXPECT_FALSE(engine().service<Texts>().setLanguage(c.language));
        EXPECT_EQ(engine().service<Texts>().language(), "zh");
        EXPECT_EQ(title.text, "设置");
        ASSERT_EQ(log.lines().size(), 1u);
        // says is only a part of the line, enough to tell which check refused the table or the
        // name.
        EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
    }
}

TEST_F(TextsService, ADamagedChineseTableShowsKeysWithOneLine) {
    // Written before the first engine() call, so the engine never sees the good table.
    table("zh", "{");
    CaptureLog log(engine().log());
    Label& title = label("title");
    // With the fallback table itself unreadable, the key is all that is left to show.
    EXPECT_EQ(title.text, "title");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("zh.json"), std::string::npos) << log.lines()[0];
    // The en table loads by itself, so damage to zh does not block a switch.
    ASSERT_TRUE(engine().service<Texts>().setLanguage("en"));
    EXPECT_EQ(title.text, "Settings");
}

}  // namespace
