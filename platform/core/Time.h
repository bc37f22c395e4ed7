// Frame time and the simulation clock.
#pragma once

#include <cstdint>

namespace platform {

// The longest simulated time a run, a screenshot or an input script may ask for: a day.
inline constexpr double kMaxSimulatedSeconds = 24 * 3600;

struct Time {
    float dt = 1.0f / 60.0f;      // duration of the last frame, seconds
    double now = 0;               // simulated seconds since start
    // Seconds of every frame stepped, paused ones too: the pointer's clock, so that a scripted
    // finger can tap its way out of a pause. Equal to `now` until the first pause.
    double clock = 0;
    std::int64_t frameCount = 0;  // frames stepped so far
    int targetFrameRate = 60;     // what the windowed loop paces to
};

// The picture the game draws and reads the pointer in, in pixels. In a window it may be less
// than the window (a landscape window shows the portrait picture between bars): `left` and
// `top` say where it sits in the window's drawable, from its top-left corner.
struct Screen {
    int width = 1080;
    int height = 1920;
    int left = 0;
    int top = 0;
};

}  // namespace platform
