// Animator time keeping and the visible cross-fade.
#include "platform/render/Animator.h"

#include "platform/core/Engine.h"

namespace platform {

void Animator::crossFade(std::string_view name, float seconds) {
    if (name == state_) return;
    switchTo(name, seconds);
}

void Animator::play(std::string_view name) { switchTo(name, 0); }

void Animator::switchTo(std::string_view name, float seconds) {
    fadeDuration_ = fadeFor(state_, name, seconds);
    previous_ = state_;
    previousTime_ = time_;
    fadeElapsed_ = 0;
    state_ = std::string(name);
    time_ = 0;
    ++switches_;
}

float Animator::fadeFor(std::string_view from, std::string_view to, float seconds) const {
    for (const AnimatorFade& f : fades)
        if ((f.from.empty() || f.from == from) && (f.to.empty() || f.to == to)) return f.seconds;
    return seconds > 0 ? seconds : fadeTime;
}

Animator::Playback Animator::playbackOf(std::string_view state) const {
    for (const AnimatorState& s : states)
        if (s.state == state) return {s.clip.empty() ? std::string_view(s.state) : std::string_view(s.clip), s.loop, s.speed};
    return {state};
}

float Animator::fadeWeight() const {
    if (previous_.empty() || fadeDuration_ <= 0) return 1;
    return clamp01(fadeElapsed_ / fadeDuration_);
}

void Animator::onUpdate() {
    const float dt = engine().time().dt;
    time_ += dt * speed;
    previousTime_ += dt * speed;
    fadeElapsed_ += dt;
}

RIDGELINE_COMPONENT(Animator)

}  // namespace platform
