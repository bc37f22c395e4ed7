/*
 * Runs routines and delayed calls on simulated time. start() takes over the coroutine and runs its
 * first step; each wait stores in the promise when it ends, and resume() steps the routines that
 * are due, then makes the delayed calls that are due. Stopping only marks an entry: compact()
 * destroys and erases the marked ones once depth_ is back at 0, so indices hold while routines and
 * calls run.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// A wait that ends "at" a time also ends when the clock is within rounding of it.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    // wait(2.0f) at time 10 in frame 600 gives wakeAt 12 and wakeFrame 601. The frame bound makes
    // even wait(0) give way until the next frame.
    p.wakeAt = p.scheduler->time().now + seconds;
    p.wakeFrame = p.scheduler->time().frameCount + 1;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    // Zero turns off the time test in resume(), leaving only the frame count.
    p.wakeAt = 0;
    p.wakeFrame = p.scheduler->time().frameCount + 1;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

void RoutineScheduler::start(Routine routine, Component& owner) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // Must be set before the first step, since a wait reads the clock through it.
    h.promise().scheduler = this;
    entries_.push_back(Entry{h, owner.handle(), owner.object().handle(), false});
    step(entries_.size() - 1);
}

void RoutineScheduler::delay(float seconds, Component& owner, std::function<void()> call) {
    delayed_.push_back(
        Delayed{time_.now + seconds, time_.frameCount + 1, owner.handle(), std::move(call)});
}

void RoutineScheduler::stopFor(const Component& owner) {
    // Only marked, because the caller may be one of these routines, and a coroutine must not be
    // destroyed while it is running.
    for (auto& e : entries_)
        if (e.owner == owner.handle()) e.stopped = true;
    for (auto& d : delayed_)
        if (d.owner == owner.handle()) d.done = true;
}

void RoutineScheduler::stopFor(const SceneObject& object) {
    for (auto& e : entries_)
        if (e.ownerObject == object.handle()) e.stopped = true;
}

void RoutineScheduler::stopAll() {
    for (auto& e : entries_) e.stopped = true;
    for (auto& d : delayed_) d.done = true;
}

void RoutineScheduler::step(std::size_t index) {
    // Entries are only erased at depth 0, so the index stays valid while routines run, even
    // when they start others.
    const Routine::Handle h = entries_[index].handle;
    ++depth_;
    h.resume();
    --depth_;
    // The final suspend keeps a finished coroutine's promise alive, so its stored error can still
    // be read here.
    if (h.done()) {
        entries_[index].stopped = true;
        if (const std::exception_ptr error = h.promise().error) std::rethrow_exception(error);
    }
    if (depth_ == 0) compact();
}

void RoutineScheduler::resume() {
    const std::size_t n = entries_.size();
    ++depth_;  // keep indices stable for the whole pass
    for (std::size_t i = 0; i < n; ++i) {
        // Not to be used after step(i): a routine that starts another may make entries_
        // reallocate.
        Entry& e = entries_[i];
        if (e.stopped) continue;
        if (!HandleTable::resolve(e.owner)) {
            e.stopped = true;
            continue;
        }
        const auto& p = e.handle.promise();
        if (time_.frameCount < p.wakeFrame) continue;
        if (p.wakeAt > 0 && time_.now + kTimeEpsilon < p.wakeAt) continue;
        step(i);
    }
    --depth_;
    const std::size_t m = delayed_.size();
    for (std::size_t i = 0; i < m; ++i) {
        if (delayed_[i].done || !HandleTable::resolve(delayed_[i].owner)) {
            delayed_[i].done = true;
            continue;
        }
        if (time_.frameCount < delayed_[i].frame || time_.now + kTimeEpsilon < delayed_[i].at) continue;
        delayed_[i].done = true;
        // Moved out first, since the call may add delayed calls and reallocate delayed_. The
        // raised depth_ keeps a start() inside it from compacting the list under this loop.
        auto call = std::move(delayed_[i].call);
        ++depth_;
        call();
        --depth_;
    }
    compact();
}

void RoutineScheduler::compact() {
    if (depth_ > 0) return;
    for (auto& e : entries_)
        if (e.stopped && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    std::erase_if(delayed_, [](const Delayed& d) { return d.done; });
}

std::size_t RoutineScheduler::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace platform
