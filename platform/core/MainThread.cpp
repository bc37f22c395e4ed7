/*
 * Hands calls from other threads over to the main thread. Posters share an inbox whose mutex
 * guards both the queue and the engine pointer; the engine's side empties it in the Input phase
 * and runs the calls outside the lock. In a replay the schedule sets how many calls a frame takes,
 * so a frame may wait for late ones.
 */
#include "platform/core/MainThread.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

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
    // The pointer is read under the lock, but the call runs after its release: a call that posts
    // would otherwise deadlock on this non-recursive mutex.
    Engine* engine = nullptr;
    {
        std::lock_guard lock(mutex_);
        engine = engine_;
    }
    if (engine) call(*engine);
}

void MainThreadInbox::post(MainThreadCall call) {
    std::lock_guard lock(mutex_);
    if (engine_) queued_.push_back(std::move(call));
}

MainThreadQueue::MainThreadQueue(Engine& engine) : inbox_(std::make_shared<MainThreadInbox>()), engine_(&engine) {
    inbox_->engine_ = &engine;
    std::lock_guard lock(currentMutex);
    currentInbox = inbox_;
}

MainThreadQueue::~MainThreadQueue() {
    // Declared before the locks so that the dropped calls are destroyed after both are released; a
    // capture's destructor may itself post.
    std::vector<MainThreadCall> dropped;
    {
        std::lock_guard lock(inbox_->mutex_);
        inbox_->engine_ = nullptr;
        dropped.swap(inbox_->queued_);
    }
    std::lock_guard lock(currentMutex);
    // A newer engine may have put its own inbox here, which must stay.
    if (currentInbox.lock() == inbox_) currentInbox.reset();
}

std::shared_ptr<MainThreadInbox> MainThreadQueue::current() {
    std::lock_guard lock(currentMutex);
    return currentInbox.lock();
}

std::vector<MainThreadCall> MainThreadQueue::takeDue(std::int64_t frame, Engine*& engine) {
    std::vector<MainThreadCall> calls;
    // With entries (5, 2) and (7, 1), frame 5 makes due 2: of three queued calls two run and one
    // stays queued, while a lone call makes the loop wait up to ten seconds for the second.
    std::size_t due = 0;
    while (nextArrival_ < schedule_.size() && schedule_[nextArrival_].first <= frame) due += schedule_[nextArrival_++].second;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        {
            std::lock_guard lock(inbox_->mutex_);
            engine = inbox_->engine_;
            if (!scheduled_) {
                calls.swap(inbox_->queued_);
                return calls;
            }
            if (inbox_->queued_.size() >= due || std::chrono::steady_clock::now() > giveUp) {
                const auto n = static_cast<std::ptrdiff_t>(std::min(due, inbox_->queued_.size()));
                calls.assign(std::make_move_iterator(inbox_->queued_.begin()),
                             std::make_move_iterator(inbox_->queued_.begin() + n));
                inbox_->queued_.erase(inbox_->queued_.begin(), inbox_->queued_.begin() + n);
                return calls;
            }
        }
        // Sleeps with the lock released so that posters can get in.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void MainThreadQueue::drain() {
    Engine* engine = nullptr;
    const std::int64_t frame = engine_->time().frameCount;
    std::vector<MainThreadCall> calls = takeDue(frame, engine);
    if (!engine) return;
    if (listener_ && !calls.empty()) listener_(frame, calls.size());
    for (auto& call : calls) call(*engine);
}

void MainThreadQueue::onPhase(FramePhase phase, Engine&) {
    if (phase == FramePhase::Input) drain();
}

}  // namespace platform
