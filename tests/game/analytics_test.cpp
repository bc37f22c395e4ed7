// Analytics start-up: one component per run whatever the reloads, the check started before the
// first frame, the three steps in order after an available check and none after any other.
#include <gtest/gtest.h>

#include <mutex>

#include "game/services/AnalyticsManager.h"
#include "game/ui_fixture.h"
#include "platform/analytics/AnalyticsLog.h"

namespace {

using platform::analytics::AnalyticsLog;
using platform::analytics::DependencyStatus;

// Puts an AnalyticsManager into the scene file, then lets each test choose the client's answer.
// The order is fixed: SetUp edits the file, StartWith builds the engine and loads the scene,
// StepUntilChecked waits for the answer, and only then do log_ and capture_ hold the outcome.
class AnalyticsStart : public uitest::UiGame {
protected:
    void SetUp() override {
        UiGame::SetUp();
        const auto file = assets_ / "scenes" / "main.json";
        platform::Json scene;
        std::ifstream(file) >> scene;
        // The doubled braces matter: the inner pairs form one component object and the brace
        // around them makes "components" an array with that single entry.
        scene["objects"].push_back({{"name", "AnalyticsManager"},
                                    {"components", {{{"type", "AnalyticsManager"}, {"signUpMethod", "guest"},
                                                     {"userId", "player-7"}}}}});
        // The temporary stream closes at the end of the statement, so the file is complete before
        // StartWith loads it.
        std::ofstream(file) << scene.dump(1);
    }

    // Starts with our client answering `status`; the client's lines are read through `log_`.
    void StartWith(DependencyStatus status) {
        platform::EngineConfig config;
        config.assetsDir = assets_;
        engine_ = std::make_unique<platform::Engine>(config);
        auto client = std::make_unique<AnalyticsLog>(std::filesystem::path(), status);
        // Taken before ownership moves to the analytics service. It is valid only as long as that
        // engine holds the client.
        log_ = client.get();
        engine_->service<platform::analytics::Analytics>().setClient(std::move(client));
        // Attached before the scene loads, so lines logged during loading are captured too.
        capture_ = std::make_unique<platform::CaptureLog>(engine_->log());
        ASSERT_TRUE(engine_->loadSceneNow("main")) << engine_->lastError();
    }
    void TearDown() override {
        // The capture was built on the engine's log, so it goes before the base tear-down.
        capture_.reset();
        UiGame::TearDown();
    }
    // Steps until the check's answer reached the main thread (it comes from the client's thread).
    void StepUntilChecked() {
        // At most 1000 rounds of 2 ms or more, so a lost answer fails after some two seconds
        // instead of hanging. The sleep gives the client's thread time to run.
        for (int i = 0; i < 1000 && !checked(); ++i) {
            engine_->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(checked());
    }
    bool checked() const {
        // A failed check leaves no client lines, so its end is recognised by a log line that
        // starts with this text.
        for (const auto& l : capture_->lines())
            if (l.rfind("Could not resolve", 0) == 0) return true;
        // An available check is done only when all three steps are logged. Stopping at the first
        // could let a test read a half-finished sequence.
        return log_->lines().size() >= 3;
    }

    AnalyticsLog* log_ = nullptr;
    std::unique_ptr<platform::CaptureLog> capture_;
};

TEST_F(AnalyticsStart, AnAvailableCheckSwitchesCollectionOnAndIdentifiesTheUser) {
    StartWith(DependencyStatus::Available);
    EXPECT_TRUE(log_->lines().empty()) << "the check starts before the first frame, not at creation";
    StepUntilChecked();
    const auto lines = log_->lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (platform::Json{{"call", "setAnalyticsCollectionEnabled"}, {"enabled", true}}));
    EXPECT_EQ(lines[1], (platform::Json{{"call", "setUserProperty"}, {"name", "sign_up_method"}, {"value", "guest"}}));
    EXPECT_EQ(lines[2], (platform::Json{{"call", "setUserId"}, {"id", "player-7"}}));
    game::AnalyticsManager::instance->LogScreen("menu");
    EXPECT_EQ(log_->lines().back(), (platform::Json{{"call", "logEvent"}, {"name", "menu"}}));
}

TEST_F(AnalyticsStart, AnyOtherStatusIsOneErrorLineAndNoStep) {
    for (DependencyStatus status : {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableUpdating,
                                    DependencyStatus::UnavailableOther}) {
        StartWith(status);
        StepUntilChecked();
        // Extra frames give a repeated error line the chance to appear before the count.
        engine().runFrames(5);
        int errors = 0;
        // Adds 1 for each line containing the word, wherever it stands, so any other log line that
        // mentions it would raise the count as well.
        for (const auto& l : capture_->lines()) errors += l.find("analytics") != std::string::npos;
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(capture_->contains(std::string(platform::analytics::StatusName(status))));
        EXPECT_TRUE(log_->lines().empty());
        game::AnalyticsManager::instance->LogScreen("menu");
        EXPECT_TRUE(log_->lines().empty()) << "collection stays off";
        // The capture goes before the engine whose log it uses. Resetting the engine here also
        // means the next StartWith does not build a new one while the old one is alive.
        capture_.reset();
        engine_.reset();
    }
}

TEST_F(AnalyticsStart, ASecondComponentInAReloadedSceneRemovesItselfAndStartsNoCheck) {
    StartWith(DependencyStatus::Available);
    StepUntilChecked();
    auto* first = game::AnalyticsManager::instance;
    for (int reload = 0; reload < 2; ++reload) {
        gm().NextLevel();
        engine().runFrames(3);
        // Had the reloaded component started a check, its answer would come from the client's
        // thread. The pause lets it arrive and the frames after it carry it to the main thread, so
        // the count below would show it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        engine().runFrames(3);
    }
    EXPECT_EQ(game::AnalyticsManager::instance, first);
    int components = 0;
    for (auto* o : engine().scene().objects())
        components += static_cast<int>(o->getComponents<game::AnalyticsManager>().size());
    EXPECT_EQ(components, 1);
    // A second check would have brought the count to 6.
    EXPECT_EQ(log_->lines().size(), 3u) << "no second check, no second set of steps";
}

}  // namespace

// A headless run's own client answers the check before the call returns, on the game's thread,
// so the trace of a headless run is the same on every run; a window's client answers from a
// thread of its own, as on a phone.
TEST(AnalyticsClient, AHeadlessRunsCheckIsAnsweredAtOnce) {
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        platform::EngineConfig config;
        config.headless = headless;
        platform::Engine engine(config);
        std::mutex m;
        std::optional<std::thread::id> answeredOn;
        engine.service<platform::analytics::Analytics>().client().CheckAndFixDependenciesAsync([&](DependencyStatus) {
            std::lock_guard lock(m);
            answeredOn = std::this_thread::get_id();
        });
        std::lock_guard lock(m);
        if (headless) {
            ASSERT_TRUE(answeredOn);
            EXPECT_EQ(*answeredOn, std::this_thread::get_id());
        } else {
            EXPECT_TRUE(!answeredOn || *answeredOn != std::this_thread::get_id());
        }
    }
}
