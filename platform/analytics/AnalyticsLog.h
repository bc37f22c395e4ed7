// Our analytics client: nothing leaves the machine. Each call that the service would send is one
// JSON line in <data dir>/analytics.jsonl (no file without a data dir); events are written only
// while collection is on. Its dependency check answers from a thread of its own.
#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Json.h"

namespace platform::analytics {

class AnalyticsLog : public AnalyticsClient {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `dir` may be empty: the lines are kept in memory only.
    // `answerAtOnce`: the dependency check answers on the caller's thread before it returns, as
    // in a web page; a headless run does so too, so that its trace is the same on every run.
    explicit AnalyticsLog(const std::filesystem::path& dir, DependencyStatus check = DependencyStatus::Available,
                          bool answerAtOnce = false);
    ~AnalyticsLog() override;  // waits for a check still running

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& id) override;
    void LogEvent(const std::string& name) override;

    // Every line written so far.
    std::vector<Json> lines() const;
    // Why the file could not be opened ("" when it was, or when there is none): the lines are
    // then kept in memory only.
    const std::string& openProblem() const { return openProblem_; }

private:
    void Write(Json line);

    DependencyStatus check_;
    bool answerAtOnce_ = false;
    mutable std::mutex mutex_;
    std::ofstream out_;
    std::string openProblem_;
    std::vector<Json> lines_;
    bool collecting_ = false;
    std::vector<std::thread> checks_;
};

}  // namespace platform::analytics
