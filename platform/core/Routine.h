// Timed routines as C++20 coroutines:
//
//   platform::Routine GameManager::ShowWin() {
//       cameraBehavior->SwitchWin();
//       co_await platform::wait(2.0f);
//       uiManager->ShowWin();
//   }
//   startRoutine(ShowWin());
//
// The routine is created suspended; startRoutine runs its first step at once. The engine resumes
// it after the frame's per-frame hooks: `wait(s)` resumes in the first frame at least `s`
// simulated seconds later, `nextFrame()` in the next frame.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        double wakeAt = 0;           // simulated time at which a wait ends
        long long wakeFrame = 0;     // frame from which a next-frame wait ends
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
inline WaitNextFrame nextFrame() { return {}; }

}  // namespace platform
