// Runs the timed routines of one engine and the delayed calls by name.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace platform {

class Component;
class SceneObject;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now and keeps the routine if it is not finished.
    void start(Routine routine, Component& owner);
    // A call that happens once `seconds` have passed, while `owner` lives.
    void delay(float seconds, Component& owner, std::function<void()> call);

    void stopFor(const Component& owner);
    void stopFor(const SceneObject& object);
    void stopAll();

    // Resumes every routine whose wait is over and fires due delayed calls.
    void resume();
    std::size_t activeCount() const;

    const Time& time() const { return time_; }

private:
    struct Entry {
        Routine::Handle handle;
        Handle owner;         // the component that started it
        Handle ownerObject;   // its scene object
        bool stopped = false;
    };
    struct Delayed {
        double at;
        long long frame;
        Handle owner;
        std::function<void()> call;
        bool done = false;
    };
    void step(std::size_t index);
    void compact();

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<Delayed> delayed_;
    int depth_ = 0;  // > 0 while a routine or delayed call runs
};

}  // namespace platform
