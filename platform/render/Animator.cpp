// Animator time keeping and the visible cross-fade.
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/ModelAsset.h"

namespace platform {

// Keeps the clocks of the current state, the state being faded out and an optional overlay, and
// turns them into blend weights on request. crossFade leaves a state that is already current
// alone, while play restarts it; both go through switchTo, and onUpdate then advances the clocks.
// At load, check rejects states whose clip the object's model lacks.
void Animator::check(const Json& c, CompileContext& ctx, const JsonPath& path) {
    if (!c.contains("states") || !c["states"].is_array()) return;
    const int oi = ctx.current.first;
    std::shared_ptr<const ModelAsset> model;
    for (std::size_t ci = 0; ci < ctx.objects[oi].components.size() && !model; ++ci)
        model = ctx.modelOf(oi, static_cast<int>(ci));
    if (!model) return;  // nothing shown, nothing to play
    const Json& states = c["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string clip = states[i].value("clip", std::string());
        // Same fallback as playbackOf: without a clip, the state's own name is the clip. The error
        // path points at whichever key supplied the name.
        const std::string name = clip.empty() ? states[i].value("state", std::string()) : clip;
        if (model->findClip(name) < 0)
            throw LoadError(path.key("states").index(i).key(clip.empty() ? "state" : "clip"),
                            "the model \"" + model->file + "\" has no clip \"" + name + "\"");
    }
}

void Animator::crossFade(std::string_view name, float seconds) {
    if (name == state_) return;
    switchTo(name, seconds);
}

// Zero does not mean a hard cut: fadeFor then takes a matching rule or fadeTime.
void Animator::play(std::string_view name) { switchTo(name, 0); }

void Animator::switchTo(std::string_view name, float seconds) {
    // Must run while state_ still names the state being left.
    fadeDuration_ = fadeFor(state_, name, seconds);
    previous_ = state_;
    previousTime_ = time_;
    fadeElapsed_ = 0;
    state_ = std::string(name);
    time_ = 0;
    ++switches_;
}

// The first matching rule wins, even over the caller's seconds, and an empty from or to matches
// any state. With a rule from "" to "run" of 0.1, crossFade("run", 0.3) fades for 0.1.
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
    // Full weight when there is nothing to fade from; this also keeps the division below from a
    // zero duration.
    if (previous_.empty() || fadeDuration_ <= 0) return 1;
    return clamp01(fadeElapsed_ / fadeDuration_);
}

void Animator::overlay(std::string_view name, float seconds, float weight) {
    overlay_ = seconds > 0 ? std::string(name) : std::string();
    overlayTime_ = 0;
    overlayDuration_ = seconds;
    overlayPeak_ = clamp01(weight);
}

float Animator::overlayWeight() const {
    if (overlay_.empty()) return 0;
    const float half = overlayDuration_ / 2;
    // Rises linearly to the peak at half time and falls again: with duration 2 and peak 0.8, time
    // 0.5 gives 0.4 and time 1 gives 0.8. overlay() keeps no name for a non-positive duration, so
    // half is above zero.
    return overlayPeak_ * clamp01(1 - std::abs(overlayTime_ - half) / half);
}

void Animator::onUpdate() {
    const float dt = engine().time().dt;
    time_ += dt * speed;
    previousTime_ += dt * speed;
    // Not scaled by speed, so a fade takes its full seconds even when playback is slowed or
    // stopped.
    fadeElapsed_ += dt;
    if (overlay_.empty()) return;
    overlayTime_ += dt * speed;
    if (overlayTime_ >= overlayDuration_) overlay_.clear();
}

RIDGELINE_COMPONENT(Animator)

}  // namespace platform
