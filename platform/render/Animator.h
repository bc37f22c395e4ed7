// Animator: which animation state an object is in and for how long, and how its model's clips
// play it. A switch of state is immediate for gameplay (state() and timeInState() change at once);
// only the visible pose cross-fades from the last state's clip over a fade time. A state plays the
// clip of its own name unless `states` says otherwise, looping at normal speed by default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

// How one state plays: its clip (empty: the clip named as the state), looping or once (held at
// its last key), and the clip's speed (gameplay time in the state runs on regardless).
struct AnimatorState {
    std::string state;
    std::string clip;
    bool loop = true;
    float speed = 1;
    static void describe(Fields<AnimatorState>& f) {
        f.field("state", &AnimatorState::state);
        f.field("clip", &AnimatorState::clip);
        f.field("loop", &AnimatorState::loop);
        f.field("speed", &AnimatorState::speed);
    }
};

// A fade time for one transition; an empty `from` or `to` stands for any state.
struct AnimatorFade {
    std::string from;
    std::string to;
    float seconds = 0;
    static void describe(Fields<AnimatorFade>& f) {
        f.field("from", &AnimatorFade::from);
        f.field("to", &AnimatorFade::to);
        f.field("seconds", &AnimatorFade::seconds);
    }
};

class Animator : public Component {
public:
    float speed = 1;          // how fast time in a state runs
    float fadeTime = 0.15f;   // the visible cross-fade of a transition `fades` does not name
    std::vector<AnimatorState> states;
    std::vector<AnimatorFade> fades;

    const std::string& state() const { return state_; }
    float timeInState() const { return time_; }
    // Switches to `name` at once; the pose fades over the transition's time in `fades`, else
    // `seconds` when positive, else `fadeTime`. Switching to the current state keeps its time
    // running, as a repeated request does.
    void crossFade(std::string_view name, float seconds = 0);
    // Switches to `name` and starts it from its beginning, even when it is the current state.
    void play(std::string_view name);
    // Plays `name`'s clip once over the current pose for `seconds` (a flinch, a landing), its
    // weight rising to `weight` halfway and back to none, and leaves the state as it is; a new
    // overlay replaces the last.
    void overlay(std::string_view name, float seconds, float weight = 1);
    const std::string& overlayState() const { return overlay_; }  // "" when none plays
    float timeInOverlay() const { return overlayTime_; }
    float overlayWeight() const;
    // How many times the state changed (tests and debugging).
    int switches() const { return switches_; }

    // How `state` plays (defaults for a state `states` does not name). The clip's name lives in
    // this animator, valid until its states change.
    struct Playback {
        std::string_view clip;
        bool loop = true;
        float speed = 1;
    };
    Playback playbackOf(std::string_view state) const;
    // The state the pose fades from ("" when none), its time, and the weight of the current
    // state in the pose (1 once the fade is over).
    const std::string& previousState() const { return previous_; }
    float timeInPrevious() const { return previousTime_; }
    float fadeWeight() const;
    // The fade time of a switch from `from` to `to` asked with `seconds`.
    float fadeFor(std::string_view from, std::string_view to, float seconds) const;

    void onUpdate() override;

    // A state a file lists must play a clip that its object's model has.
    static void check(const Json& component, CompileContext& ctx, const JsonPath& path);

    static void describe(Fields<Animator>& f) {
        f.field("state", &Animator::state_);
        f.field("speed", &Animator::speed);
        f.field("fadeTime", &Animator::fadeTime);
        f.field("states", &Animator::states);
        f.field("fades", &Animator::fades);
        f.check(&Animator::check);
    }

private:
    void switchTo(std::string_view name, float seconds);

    std::string state_;
    float time_ = 0;
    int switches_ = 0;
    std::string previous_;
    float previousTime_ = 0;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    std::string overlay_;
    float overlayTime_ = 0;
    float overlayDuration_ = 0;
    float overlayPeak_ = 1;
};

}  // namespace platform
