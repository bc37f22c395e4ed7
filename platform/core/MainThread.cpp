/*
 * Carries calls from other threads to the engine's thread: post queues them under the inbox's
 * mutex, and the Input phase swaps the queue out and runs it in posting order. The inbox is shared
 * and can outlive the engine; a null engine_ then makes post and run drop their call.
 */
#include "platform/core/MainThread.h"

#include "platform/core/Engine.h"

namespace platform {

namespace {
std::mutex currentMutex;
std::weak_ptr<MainThreadInbox> currentInbox;
}  // namespace

void MainThreadInbox::run(MainThreadCall call) {
    if (!onMainThread()) {
        post(std::move(call));
        return;
    }
    Engine* engine = nullptr;
    {
        // Held only to read the pointer, so a call that posts again does not lock the same mutex
        // twice.
        std::lock_guard lock(mutex_);
        engine = engine_;
    }
    if (engine) call(*engine);
}

void MainThreadInbox::post(MainThreadCall call) {
    std::lock_guard lock(mutex_);
    if (engine_) queued_.push_back(std::move(call));
}

MainThreadQueue::MainThreadQueue(Engine& engine) : inbox_(std::make_shared<MainThreadInbox>()) {
    inbox_->engine_ = &engine;
    std::lock_guard lock(currentMutex);
    currentInbox = inbox_;
}

MainThreadQueue::~MainThreadQueue() {
    // Declared before the locks so that the unrun calls, and whatever they captured, are destroyed
    // after both mutexes are released.
    std::vector<MainThreadCall> dropped;
    {
        std::lock_guard lock(inbox_->mutex_);
        inbox_->engine_ = nullptr;
        dropped.swap(inbox_->queued_);
    }
    std::lock_guard lock(currentMutex);
    // An engine made later may have taken the slot; its inbox then stays current.
    if (currentInbox.lock() == inbox_) currentInbox.reset();
}

std::shared_ptr<MainThreadInbox> MainThreadQueue::current() {
    std::lock_guard lock(currentMutex);
    return currentInbox.lock();
}

void MainThreadQueue::drain() {
    std::vector<MainThreadCall> calls;
    Engine* engine = nullptr;
    {
        std::lock_guard lock(inbox_->mutex_);
        calls.swap(inbox_->queued_);
        engine = inbox_->engine_;
    }
    if (!engine) return;
    for (auto& call : calls) call(*engine);
}

void MainThreadQueue::onPhase(FramePhase phase, Engine&) {
    if (phase == FramePhase::Input) drain();
}

}  // namespace platform
