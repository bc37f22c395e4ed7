// Analytics start-up. The check's continuation runs on the client's thread: it calls the client
// and hands its log line and trace to the main thread, and touches no scene object.
#include "game/services/AnalyticsManager.h"

#include "game/services/KeptOnce.h"
#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThread.h"

namespace game {

using platform::analytics::AnalyticsClient;
using platform::analytics::DependencyStatus;

// Sets up analytics through the one kept component. onCreate keeps the first instance, and onStart
// begins an asynchronous dependency check whose continuation configures the client and posts its
// log line and trace to the main thread. LogScreen passes its text to the client as an event name.
AnalyticsManager* AnalyticsManager::instance = nullptr;

void AnalyticsManager::onCreate() {
    if (!KeepFirstInstance(*this)) return;
    kept_ = true;
    instance = this;
}

void AnalyticsManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AnalyticsManager::onStart() {
    // A copy being removed has kept_ false, so it starts no second check.
    if (!kept_) return;
    AnalyticsClient& client = engine().service<platform::analytics::Analytics>().client();
    auto inbox = engine().service<platform::MainThreadQueue>().inbox();
    raise(engine(), events::Analytics{.what = "check"});
    client.CheckAndFixDependenciesAsync(
        [&client, inbox, method = signUpMethod, id = userId](DependencyStatus status) {
            const std::string name(platform::analytics::StatusName(status));
            if (status != DependencyStatus::Available) {
                inbox->run([name](platform::Engine& e) {
                    e.log().line("Could not resolve all analytics dependencies: " + name);
                    raise(e, events::Analytics{"checked", name, 0});
                });
                // Without available dependencies, collection is not switched on here and no user
                // is identified.
                return;
            }
            client.SetAnalyticsCollectionEnabled(true);
            client.SetUserProperty(std::string(AnalyticsClient::kUserPropertySignUpMethod), method);
            client.SetUserId(id);
            inbox->run([name](platform::Engine& e) {
                raise(e, events::Analytics{"checked", name, 3});
            });
        });
}

void AnalyticsManager::LogScreen(const std::string& _log) {
    engine().service<platform::analytics::Analytics>().client().LogEvent(_log);
}

void AnalyticsManager::describe(platform::Fields<AnalyticsManager>& f) {
    f.field("signUpMethod", &AnalyticsManager::signUpMethod);
    f.field("userId", &AnalyticsManager::userId);
}

RIDGELINE_COMPONENT(AnalyticsManager)

}  // namespace game
