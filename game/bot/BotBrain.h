// BotBrain: the autoplay's decisions, one per frame, from what it sees (BotSenses) to what its
// finger does (BotMove). It knows nothing of the engine, so every rule can be tried on its own:
// tap the control that shows, lean out while enemies live, drag the crosshair onto the target,
// take cover when there is nothing to shoot at.
#pragma once

#include <optional>
#include <string>

#include "game/flow/GameState.h"
#include "platform/math/Math.h"

namespace game {

// The controls the bot taps, as paths under the canvas root.
enum class BotControl { None, Play, CloseSupply, NextLevel, Replay };
const char* controlPath(BotControl control);  // "StartMenu/PlayButton" ...

struct BotSenses {
    double now = 0;                       // simulated seconds
    std::optional<GAME_STATE> state;      // empty while no level is loaded
    BotControl control = BotControl::None;  // a control that shows and can be tapped now
    platform::Vec2 controlAt{0.f};        // its centre, pixels
    int liveEnemies = 0;                  // enemies of the current wave still alive
    // The chosen visible target: how far the view has to turn, degrees (right, up positive).
    std::optional<platform::Vec2> aimError;
    // Degrees the view turns for one pixel of drag in one frame (x: yaw, y: pitch).
    platform::Vec2 turnPerPixel{0.25f, 0.25f};
    platform::Vec2 pressAt{0.f};          // a free spot for the shooting finger, clear of buttons
    platform::Vec2 screen{1080, 1920};    // screen size, pixels
};

struct BotMove {
    enum Kind { None, Tap, Press, Drag, Release } kind = None;
    platform::Vec2 at{0.f};  // tap and press: the point
    platform::Vec2 by{0.f};  // drag: the finger's movement, pixels, y down
};

struct BotSettings {
    double reactionSeconds = 0.3;  // a control must show this long before it is tapped
    double coverPauseSeconds = 0.4;  // rest in cover before leaning out again
    double lookGraceSeconds = 0.8;   // leaned out with nothing to shoot at: back to cover after this
    float maxDragPixels = 1.0f;      // a drag of a pixel a frame already turns at full speed
    float edgeMargin = 40.0f;        // the finger keeps this far from the screen's edges
};

class BotBrain {
public:
    explicit BotBrain(BotSettings settings = {}) : settings_(settings) {}

    BotMove decide(const BotSenses& senses);

    bool fingerDown() const { return fingerDown_; }
    platform::Vec2 fingerAt() const { return finger_; }
    const BotSettings& settings() const { return settings_; }

private:
    BotMove tapControl(const BotSenses& s);
    BotMove fight(const BotSenses& s);
    BotMove aim(const BotSenses& s);
    BotMove release(double now);
    bool inside(platform::Vec2 p, platform::Vec2 screen) const;

    BotSettings settings_;
    bool fingerDown_ = false;
    platform::Vec2 finger_{0.f};
    BotControl seenControl_ = BotControl::None;
    double controlSince_ = 0;      // when the control that shows first showed (or was last tapped)
    double releasedAt_ = -1e9;     // when the finger last came up from a hold
    double lastTargetAt_ = 0;      // when the hold last had a target
};

}  // namespace game
