// Starts the analytics service once per run: checks its dependencies before the first frame and,
// when they are available, switches collection on and identifies the user. The first component
// survives every scene load; the copies that come with reloaded scenes remove themselves.
#pragma once

#include <string>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class AnalyticsManager : public platform::Component {
public:
    static AnalyticsManager* instance;

    platform::analytics::DependencyStatus dependencyStatus = platform::analytics::DependencyStatus::UnavailableOther;
    // The same for every player and every run.
    std::string signUpMethod;
    std::string userId;

    void LogScreen(const std::string& _log);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    static void describe(platform::Fields<AnalyticsManager>& f);

private:
    bool kept_ = false;
};

}  // namespace game
