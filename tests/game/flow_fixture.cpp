/*
 * Gives the flow tests a throwaway copy of the fixture assets and a running game under scripted
 * input. FlowGame installs its log sink, trace file and pointer before it loads the main scene, so
 * events() can also read what was traced during loading. Tests then advance the engine and reach
 * the level through the GameManager instance, which must exist by then. Temporary folders are
 * removed by the destructors.
 */
#include "flow_fixture.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/core/Registry.h"
#include "platform/trace/TraceWriter.h"

namespace flowtest {

RIDGELINE_COMPONENT(TestEnemy)

namespace fs = std::filesystem;

namespace {

// The counter separates folders made within one process, and the process id those of processes
// running side by side.
fs::path freshTempDir(const std::string& stem) {
    static int counter = 0;
    const fs::path dir = fs::temp_directory_path() /
                         (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

platform::EngineConfig configFor(const fs::path& assets) {
    platform::EngineConfig c;
    c.assetsDir = assets;
    return c;
}

}  // namespace

fs::path fixtureAssets() { return fs::path(RIDGELINE_TEST_DATA) / "flow"; }

platform::Json completeFlowController() {
    std::ifstream in(fixtureAssets() / "scenes/main.json");
    platform::Json objects = platform::Json::parse(in)["objects"];
    platform::Json flow = {{"id", "gm"}, {"name", "Flow"}, {"components", objects[0]["components"]}};
    // The first object's components were taken above, so it can go; the remaining objects become
    // children of the new root.
    objects.erase(objects.begin());
    flow["children"] = objects;
    return flow;
}

AssetsCopy::AssetsCopy() : dir_(freshTempDir("ridgeline-flow-assets")) {
    fs::copy(fixtureAssets(), dir_, fs::copy_options::recursive);
}

AssetsCopy::~AssetsCopy() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void AssetsCopy::write(const std::string& resource, const std::string& text) const {
    std::ofstream(dir_ / (resource + ".json"), std::ios::binary | std::ios::trunc) << text;
}

void AssetsCopy::remove(const std::string& resource) const { fs::remove(dir_ / (resource + ".json")); }

FlowGame::FlowGame(const std::function<void(platform::Engine&)>& before, const fs::path& assets)
    : engine(configFor(assets)), traceFile_(freshTempDir("ridgeline-flow-trace") / "trace.jsonl") {
    engine.log().setEcho(false);
    engine.log().addSink([this](std::string_view line) {
        if (line.find("levels/") != std::string_view::npos) logLines.emplace_back(line);
    });
    std::string problem;
    engine.service<platform::TraceWriter>().open(traceFile_, problem);
    auto pointer = std::make_unique<platform::ScriptedInput>();
    // Taken before the move, which empties the unique_ptr. The input service owns the backend from
    // then on.
    pointer_ = pointer.get();
    engine.service<platform::Input>().setBackend(std::move(pointer));
    if (before) before(engine);
    loaded = engine.loadSceneNow("main");
}

FlowGame::~FlowGame() {
    std::error_code ec;
    fs::remove_all(traceFile_.parent_path(), ec);
}

game::GameManager& FlowGame::gm() const { return *game::GameManager::instance; }

game::GameLevelData& FlowGame::level() const { return *gm().levelData; }

std::vector<TestEnemy*> FlowGame::enemies() const {
    std::vector<TestEnemy*> out;
    // The cast gives null for an enemy of another type, and killAll dereferences each entry, so it
    // needs a level of TestEnemy only.
    for (const auto& e : level().enemyControlList) out.push_back(dynamic_cast<TestEnemy*>(e.get()));
    return out;
}

void FlowGame::killAll() const {
    for (TestEnemy* e : enemies()) kill(*e);
}

void FlowGame::press(platform::Vec2 at) { pointer_->press(now(), at); }

void FlowGame::release() { pointer_->release(now()); }

void FlowGame::step(int frames) {
    for (int i = 0; i < frames; ++i) engine.step();
}

void FlowGame::runFor(double seconds) { engine.runFor(seconds); }

std::vector<platform::Json> FlowGame::events(const std::string& type) const {
    std::vector<platform::Json> out;
    std::ifstream in(traceFile_);
    std::string line;
    while (std::getline(in, line)) {
        // Parses without exceptions, so a line that is not complete JSON is skipped. An empty type
        // selects every event.
        platform::Json e = platform::Json::parse(line, nullptr, false);
        if (!e.is_discarded() && (type.empty() || e.value("type", "") == type)) out.push_back(std::move(e));
    }
    return out;
}

}  // namespace flowtest
