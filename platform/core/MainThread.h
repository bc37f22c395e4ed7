// Calls handed in from other threads (answers of the native SDK, say) that must run on the game's
// main thread: they queue in the engine's inbox and run at the start of the next frame. A call
// made on the main thread itself runs at once.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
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
    void onPhase(FramePhase phase, Engine& engine) override;

private:
    std::shared_ptr<MainThreadInbox> inbox_;
};

}  // namespace platform
