// The windowed frame loop: opens the window, then polls events, steps the engine (which draws
// in its Render phase) and presents, paced to the target frame rate, until the window closes.
// With a screenshot in the config it steps fixed frames of the configured frame time instead,
// writes the first frame at or past the requested time and stops.
//
// While the window is hidden, minimised or unfocused the loop steps no frames (as a phone pauses
// an app in the background) and resumes where it was: the time away is not simulated. A close
// from the window manager, Escape, or the window taken away ends the run with 0.
//
// Unless the input already has a backend (a scripted one, say), the window's pointer events
// drive it: the loop installs the SDL input backend once the window is open.
#pragma once

#include <functional>
#include <optional>

#include "platform/render/RenderConfig.h"

namespace platform {

class Engine;

// The measured frame time of the windowed loop: the time since the last frame, capped so that a
// stall does not throw the simulation far ahead. Times are seconds on any steady clock.
class FrameTimer {
public:
    static constexpr float kLongest = 0.1f;
    static constexpr float kShortest = 1e-4f;

    explicit FrameTimer(double now) : last_(now) {}
    // The time of the frame starting now.
    float next(double now);
    // After a pause: the next frame counts from now, not from the frame before the pause.
    void resume(double now) { last_ = now; }

private:
    double last_;
};

// When the next frame of the windowed loop may start: one frame time after the last frame's
// deadline (not after the moment it woke), so that oversleeping on one frame is made up on the
// next and the loop holds its rate on average. A loop that fell more than a frame behind starts
// again from now instead of hurrying through the frames it missed. Seconds on a steady clock.
class FramePacer {
public:
    explicit FramePacer(double now) : deadline_(now) {}
    double next(double now, double period) {
        deadline_ += period;
        if (deadline_ < now - period) deadline_ = now;
        return deadline_;
    }
    // After a pause: the next frame is due now.
    void resume(double now) { deadline_ = now; }

private:
    double deadline_;
};

// Asked after every frame: a value ends the run with that exit status.
using FrameCheck = std::function<std::optional<int>()>;
// Runs once as the run ends, with its status, and answers the final one.
using RunEnd = std::function<int(int)>;

// The process exit status: 0 after a close or a written screenshot, 2 (with one line on stderr)
// when the window, the font or the screenshot fails or a scene load fails on the way; otherwise
// what `afterFrame` answered; passed through `end` when there is one.
//
// In a web page the browser drives the frames: once the window is open this does not return,
// the loop runs on after it and `end` runs when the run ends.
int runWindowed(Engine& engine, const RenderConfig& config, const FrameCheck& afterFrame = {},
                const RunEnd& end = {});

}  // namespace platform
