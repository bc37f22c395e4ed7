// The trace's plumbing and the screen's events: who wants an event (the file and its --trace-only
// filter, the listeners of a type), fields built only then, and the HUD, label and UI events
// written at the end of the frame in which they changed.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/trace/Trace.h"
#include "platform/trace/TraceWriter.h"

using flowtest::FlowGame;

namespace {

TEST(TraceWanted, TheFileItsFilterAndTheListenersOfATypeDecide) {
    struct Case {
        const char* what;
        bool file;
        std::vector<std::string> only;      // the file's filter
        std::vector<std::string> listened;  // a listener's types (none without one)
        bool shot, hud;                     // wanted?
    };
    const Case cases[] = {
        {"nobody", false, {}, {}, false, false},
        {"a file takes everything", true, {}, {}, true, true},
        {"a filtered file", true, {"hud"}, {}, false, true},
        {"a listener of shots", false, {}, {"shot"}, true, false},
        {"both", true, {"hud"}, {"shot"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine engine;
        const auto file = std::filesystem::temp_directory_path() / ("ridgeline-wanted-" + std::to_string(::getpid()));
        if (c.file) {
            std::string problem;
            auto& writer = engine.service<platform::TraceWriter>();
            writer.keepOnly(c.only);
            ASSERT_TRUE(writer.open(file, problem)) << problem;
        }
        std::vector<std::string> heard;
        if (!c.listened.empty())
            game::addTraceListener(engine, c.listened, [&heard](std::string_view type, const nlohmann::json&) {
                heard.emplace_back(type);
            });
        EXPECT_EQ(game::traceWanted(engine, "shot"), c.shot);
        EXPECT_EQ(game::traceWanted(engine, "hud"), c.hud);
        int built = 0;
        for (const char* type : {"shot", "hud"})
            game::traceLine(engine, type, [&built] {
                ++built;
                return nlohmann::json{{"n", built}};
            });
        EXPECT_EQ(built, int{c.shot} + int{c.hud}) << "fields are built only for an event someone wants";
        EXPECT_EQ(heard, c.listened) << "a listener hears its types only";
        std::filesystem::remove(file);
    }
}

TEST(TraceScreen, HudLabelsAndUiObjectsAreWrittenWhenTheyChange) {
    FlowGame g;
    g.step();
    auto huds = g.events("hud");
    ASSERT_EQ(huds.size(), 1u) << "the first frame shows the HUD as it starts";
    EXPECT_EQ(huds[0]["level"], "第1关");
    EXPECT_EQ(huds[0]["enemies"], "4");
    EXPECT_EQ(huds[0]["health"], 0.5) << "the slider as the scene set it";
    EXPECT_EQ(huds[0]["segments"], nlohmann::json::array()) << "the fixture's HUD has no segment bars";
    g.step(3);
    EXPECT_EQ(g.events("hud").size(), 1u) << "nothing changed, nothing written";

    // Labels in view come with their text; a label that changes comes again.
    bool title = false;
    for (const auto& e : g.events("label")) title = title || (e["path"] == "Canvas/GameMenu/Title" && e["text"] == "第1关");
    EXPECT_TRUE(title);

    // Tapping play hides the start menu: one "ui" event for it.
    g.gm().TapToPlay();
    g.step();
    const auto ui = g.events("ui");
    ASSERT_FALSE(ui.empty());
    EXPECT_EQ(ui.back()["path"], "Canvas/StartMenu");
    EXPECT_EQ(ui.back()["shown"], false);

    // A death: the enemies left change, written at the frame's end.
    flowtest::FlowGame::kill(*g.enemies().at(0));
    EXPECT_EQ(g.events("hud").size(), 1u);
    g.step();
    huds = g.events("hud");
    ASSERT_EQ(huds.size(), 2u);
    EXPECT_EQ(huds[1]["enemies"], "3");
    bool enemies = false;
    for (const auto& e : g.events("label")) enemies = enemies || (e["path"] == "Canvas/GameMenu/Enemies" && e["text"] == "3");
    EXPECT_TRUE(enemies);
}

}  // namespace
