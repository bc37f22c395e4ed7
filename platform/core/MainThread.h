// Calls handed in from other threads (answers of the native SDK, say) that must run on the game's
// main thread: they queue in the engine's inbox and run at the start of the next frame. A call
// made on the main thread itself runs at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Service.h"

namespace platform {

class Engine;

using MainThreadCall = std::function<void(Engine&)>;

// Shared by whoever may post: once the engine is gone, posts are dropped.
class MainThreadInbox {
public:
    MainThreadInbox() : main_(std::this_thread::get_id()) {}
    bool onMainThread() const { return std::this_thread::get_id() == main_; }
    // On the main thread: runs `call` now (while the engine lives). Elsewhere: queues it.
    void run(MainThreadCall call);
    void post(MainThreadCall call);

private:
    friend class MainThreadQueue;
    std::thread::id main_;
    std::mutex mutex_;
    std::vector<MainThreadCall> queued_;
    Engine* engine_ = nullptr;  // null once the engine is gone (guarded by mutex_)
};

// The engine's side of the inbox: made with the engine, on its thread.
class MainThreadQueue : public Service {
public:
    explicit MainThreadQueue(Engine& engine);
    ~MainThreadQueue() override;

    const std::shared_ptr<MainThreadInbox>& inbox() const { return inbox_; }
    // The inbox of the engine made last on this process that still lives, or null.
    static std::shared_ptr<MainThreadInbox> current();

    // Runs what was queued so far (calls queued while it runs wait for the next frame).
    void drain();

    // A session recorder is told how many calls each frame ran. A replay runs exactly as many
    // as the recording says at each frame, waiting a moment for those not come yet, so that
    // answers from other threads land on the frames they landed on in the recorded session.
    using Arrival = std::pair<std::int64_t, std::size_t>;  // frame, calls run
    void setDrainListener(std::function<void(std::int64_t frame, std::size_t calls)> listener) {
        listener_ = std::move(listener);
    }
    void setSchedule(std::vector<Arrival> arrivals) { schedule_ = std::move(arrivals); scheduled_ = true; }
    void onPhase(FramePhase phase, Engine& engine) override;

private:
    std::vector<MainThreadCall> takeDue(std::int64_t frame, Engine*& engine);

    std::shared_ptr<MainThreadInbox> inbox_;
    Engine* engine_;
    std::function<void(std::int64_t, std::size_t)> listener_;
    std::vector<Arrival> schedule_;
    std::size_t nextArrival_ = 0;
    bool scheduled_ = false;
};

}  // namespace platform
