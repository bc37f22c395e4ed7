// The screen fixture with the main scene's ad controller in it, served by scriptable networks,
// and the bonus, ad and sdk trace events of the run.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/services/AdsControl.h"
#include "game/trace/Trace.h"
#include "game/ui_fixture.h"
#include "game/ads_fakes.h"
#include "platform/ads/AdNetworks.h"

namespace adstest {

// The main scene's root object of this name.
inline platform::Json MainSceneObject(const std::string& name) {
    // Reads the source assets rather than the fixture's own copy, so the tests run on the
    // controller fields the game's scene really has.
    std::ifstream in(std::filesystem::path(RIDGELINE_SOURCE_ASSETS) / "scenes" / "main.json");
    const platform::Json scene = platform::Json::parse(in);
    for (const auto& o : scene.at("objects"))
        if (o.value("name", "") == name) return o;
    // Fails loudly when the object is renamed or removed; otherwise the tests would start without
    // a controller.
    throw std::runtime_error("the main scene has no " + name);
}

// SetUp only prepares the scene file. Each test calls StartAds itself, so it can set the device
// kind first or start several engines in turn.
class AdsGame : public uitest::UiGame {
protected:
    void SetUp() override {
        UiGame::SetUp();
        const auto file = assets_ / "scenes" / "main.json";
        platform::Json scene;
        // The temporary stream closes at the end of this statement, before the same file is opened
        // again for writing.
        std::ifstream(file) >> scene;
        scene["objects"].push_back(MainSceneObject("AdsControl"));
        std::ofstream(file) << scene.dump(1);
    }

    // Starts on the fixture scene with the fake networks (or the simulated ones).
    void StartAds(bool fakes = true) {
        platform::EngineConfig config;
        config.assetsDir = assets_;
        engine_ = std::make_unique<platform::Engine>(config);
        // The fakes go in before the scene loads, because the controller calls the networks as it
        // starts. The trace listener is added early for the same reason.
        if (fakes) {
            auto& networks = engine_->service<platform::ads::AdNetworks>();
            networks.setNetworkA(std::make_unique<FakeNetworkA>(a));
            networks.setNetworkB(std::make_unique<FakeNetworkB>(b));
        }
        game::addTraceListener(*engine_, [this](std::string_view type, const nlohmann::json& fields) {
            if (type != "bonus" && type != "ad" && type != "sdk") return;
            std::string e(type);
            e += ':';
            e += Brief(fields);
            events.push_back(std::move(e));
        });
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(engine_->loadSceneNow("main")) << engine_->lastError();
        HandLevelData();
    }

    // Joins the string fields in the order of this key list, not of the JSON:
    // {"state":"request","what":"hat"} gives "hat,request". Absent and non-string fields are left
    // out.
    static std::string Brief(const nlohmann::json& f) {
        std::string s;
        for (const char* key : {"network", "which", "what", "type", "method", "state"})
            if (f.contains(key) && f[key].is_string()) {
                if (!s.empty()) s += ',';
                s += f[key].get<std::string>();
            }
        return s;
    }
    int Count(const std::string& event) const {
        int n = 0;
        // Matches the whole event, so a further listed field in it would stop it from counting.
        for (const auto& e : events) n += e == event;
        return n;
    }

    // Valid only after StartAds has loaded the scene, as the instance is dereferenced unchecked.
    game::AdsControl& ads() { return *game::AdsControl::instance; }

    // Shared with the fakes the engine owns, so the recorded calls can still be read after the
    // engine is reset.
    std::shared_ptr<FakeNetworkA::Shared> a = std::make_shared<FakeNetworkA::Shared>();
    std::shared_ptr<FakeNetworkB::Shared> b = std::make_shared<FakeNetworkB::Shared>();
    std::vector<std::string> events;
};

}  // namespace adstest
