// The analytics service as the game sees it: an asynchronous dependency check, the collection
// switch, user properties, the user id and named events. Every call may come from any thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Service.h"

namespace platform {
class Engine;
}

namespace platform::analytics {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view StatusName(DependencyStatus status);

class AnalyticsClient {
public:
    // The service's own name of the sign-up-method user property.
    static constexpr std::string_view kUserPropertySignUpMethod = "sign_up_method";

    virtual ~AnalyticsClient() = default;
    // Checks (and where it can, fixes) what the service needs; `done` runs with the status on
    // a thread of the client's, not the caller's.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

// The engine's analytics client: ours (the log file in the data dir) unless a test sets another.
class Analytics : public Service {
public:
    explicit Analytics(Engine& engine);
    ~Analytics() override;
    AnalyticsClient& client();
    void setClient(std::unique_ptr<AnalyticsClient> client) { client_ = std::move(client); }

private:
    Engine& engine_;
    std::unique_ptr<AnalyticsClient> client_;
};

}  // namespace platform::analytics
