/*
 * Builds the analytics client on first use and records its calls as JSON objects, kept in memory
 * and appended to a file when one is open. The setters and LogEvent end in Write, which takes the
 * mutex itself, so they must have released it by then. A dependency check runs its callback inline
 * or on a thread that the destructor joins.
 */
#include "platform/analytics/AnalyticsLog.h"

#include "platform/core/Engine.h"

namespace platform::analytics {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kNoThreadToSpare = true;  // a web page answers at once, on the caller's thread
#else
constexpr bool kNoThreadToSpare = false;
#endif
}  // namespace

std::string_view StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

Analytics::Analytics(Engine& engine) : engine_(engine) {}
Analytics::~Analytics() = default;

AnalyticsClient& Analytics::client() {
    // A client set before the first call here keeps the log from being created, so its file is
    // never opened.
    if (!client_) {
        auto log = std::make_unique<AnalyticsLog>(engine_.config().dataDir, DependencyStatus::Available,
                                                  engine_.config().headless && engine_.config().answerAtOnce);
        if (!log->openProblem().empty()) engine_.log().line(log->openProblem());
        client_ = std::move(log);
    }
    return *client_;
}

AnalyticsLog::AnalyticsLog(const std::filesystem::path& dir, DependencyStatus check, bool answerAtOnce)
    : check_(check), answerAtOnce_(answerAtOnce || kNoThreadToSpare) {
    if (dir.empty()) return;
    const std::filesystem::path file = dir / kFileName;
    out_.open(file, std::ios::app);
    // Passing an error code picks the is_directory overload that does not throw; a failed lookup
    // merely drops the folder hint.
    std::error_code ec;
    if (!out_.is_open())
        openProblem_ = file.string() + ": cannot be written" +
                       (std::filesystem::is_directory(file, ec) ? " (a folder of that name is in the way)" : "") +
                       "; analytics calls are not saved in this run";
}

AnalyticsLog::~AnalyticsLog() {
    // Destroying a std::thread that is still joinable terminates the program, so a slow callback
    // holds up destruction here.
    for (auto& t : checks_) t.join();
}

void AnalyticsLog::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Copied to a local so that the thread's lambda captures no pointer to this object.
    const DependencyStatus status = check_;
    if (answerAtOnce_) {
        if (done) done(status);
        return;
    }
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(mutex_);
    checks_.emplace_back([done = std::move(done), status] {
        if (done) done(status);
    });
#endif
}

void AnalyticsLog::SetAnalyticsCollectionEnabled(bool enabled) {
    {
        // The inner scope frees the mutex before Write locks it again; std::mutex is not
        // recursive, so holding on would deadlock.
        std::lock_guard lock(mutex_);
        collecting_ = enabled;
    }
    Write({{"call", "setAnalyticsCollectionEnabled"}, {"enabled", enabled}});
}

void AnalyticsLog::SetUserProperty(const std::string& name, const std::string& value) {
    Write({{"call", "setUserProperty"}, {"name", name}, {"value", value}});
}

void AnalyticsLog::SetUserId(const std::string& id) { Write({{"call", "setUserId"}, {"id", id}}); }

void AnalyticsLog::LogEvent(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        // Collection starts off, so events logged before it is enabled are dropped from memory as
        // well as from the file.
        if (!collecting_) return;
    }
    Write({{"call", "logEvent"}, {"name", name}});
}

std::vector<Json> AnalyticsLog::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void AnalyticsLog::Write(Json line) {
    std::lock_guard lock(mutex_);
    // Must come before the move below, which gives the line's content away.
    if (out_.is_open()) out_ << line.dump() << '\n' << std::flush;
    lines_.push_back(std::move(line));
}

}  // namespace platform::analytics
