// Pointer and touch input, sampled once per frame from a backend (the window's events, or a
// script in tests and for the autoplay). Screen positions are pixels from the top-left corner,
// y down; a touch's movement is in pixels with x to the right and y up.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Service.h"
#include "platform/math/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// What a backend reports for one frame.
struct PointerSample {
    bool down = false;        // the primary pointer is down at the end of the frame
    Vec2 position{0, 0};      // where it is (or was last), pixels, top-left origin
    int touchCount = 0;       // touches on the screen this frame (a touch that ended counts)
    bool isTouch = true;      // false for a mouse that does not emulate a touch
    bool mouse = false;       // the primary pointer is the mouse (emulating a touch or not)
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Called once per frame at the Input phase with the simulated time of the frame.
    virtual PointerSample sample(double now) = 0;
};

class Engine;

class Input : public Service {
public:
    explicit Input(Engine& engine);
    void setBackend(std::unique_ptr<InputBackend> backend) { backend_ = std::move(backend); }
    InputBackend* backend() const { return backend_.get(); }
    // Told each frame's sample as it is taken (a session recorder); empty to stop.
    void setListener(std::function<void(const PointerSample&)> listener) { listener_ = std::move(listener); }

    bool pointerDown() const { return cur_.down && !prev_.down; }
    bool pointerHeld() const { return cur_.down; }
    bool pointerUp() const { return !cur_.down && prev_.down; }
    Vec2 pointerPosition() const { return cur_.position; }
    bool pointerIsMouse() const { return cur_.mouse; }

    int touchCount() const { return cur_.touchCount; }
    TouchPhase touchPhase() const;
    Vec2 touchDelta() const;

    int screenWidth() const;
    int screenHeight() const;

    // Sets this frame's state directly (tests that need no backend).
    void setSample(const PointerSample& s) {
        prev_ = cur_;
        cur_ = s;
    }

    void onPhase(FramePhase phase, Engine& engine) override;

private:
    Engine& engine_;
    std::unique_ptr<InputBackend> backend_;
    std::function<void(const PointerSample&)> listener_;
    PointerSample cur_, prev_;
};

// A timed list of pointer actions at simulated times: press at a point, move or drag by a
// movement, release. Used by tests, the --input option and the autoplay. Actions leave the list
// as they are played, so a long run that keeps adding holds only what is still ahead.
class ScriptedInput : public InputBackend {
public:
    struct Action {
        enum Kind { Press, Move, Drag, Release } kind;
        double at;
        Vec2 value;        // press: the point; move and drag: the movement in pixels (x right, y down)
        double over = 0;   // drag: seconds the movement is spread over
    };
    void press(double at, Vec2 point) { add({Action::Press, at, point}); }
    void move(double at, Vec2 delta) { add({Action::Move, at, delta}); }
    // Moves by `delta` at an even speed from `at` to `at + over`, worked out frame by frame.
    void drag(double at, Vec2 delta, double over) { add({Action::Drag, at, delta, over}); }
    void release(double at) { add({Action::Release, at, {0, 0}}); }
    void add(const Action& a);
    bool finished() const { return actions_.empty() && drags_.empty(); }
    // Actions not played yet, drags under way included.
    std::size_t pending() const { return actions_.size() + drags_.size(); }
    // Down at the end of the last sample.
    bool held() const { return state_.down; }

    PointerSample sample(double now) override;

private:
    struct ActiveDrag {
        double start, over;
        Vec2 by, moved;
    };
    std::deque<Action> actions_;  // by time; the front is the next to play
    std::vector<ActiveDrag> drags_;
    PointerSample state_;
};

}  // namespace platform
