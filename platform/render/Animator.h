// Animator: which animation state an object is in and for how long. A switch to a state named by
// text is immediate (the game's cross-fades all take 0 s); a pose component turns the state into
// the look of the figure.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class Animator : public Component {
public:
    float speed = 1;  // how fast time in a state runs

    const std::string& state() const { return state_; }
    float timeInState() const { return time_; }
    // Switches to `name` at once; the transition time is accepted for the callers' sake and
    // ignored. Switching to the current state keeps its time running, as a repeated request does.
    void crossFade(std::string_view name, float seconds = 0);
    // Switches to `name` and starts it from its beginning, even when it is the current state.
    void play(std::string_view name);
    // How many times the state changed (tests and debugging).
    int switches() const { return switches_; }

    void onUpdate() override;

    static void describe(Fields<Animator>& f) {
        f.field("state", &Animator::state_);
        f.field("speed", &Animator::speed);
    }

private:
    std::string state_;
    float time_ = 0;
    int switches_ = 0;
};

}  // namespace platform
