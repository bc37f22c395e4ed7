// The tween runner: steps through each sequence, applies eased values, and drops whatever lost
// its objects before it can call back.
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// Frame times summed in double still land a hair short of round durations.
constexpr double kEndSlack = 1e-6;

// A null reference counts as not live, and so does an object that is inactive in its hierarchy.
bool live(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

// t is not clamped, so a progress beyond 0..1 runs past the two colours. Red from 0.2 to 1.0 at t
// 0.5 gives 0.6.
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

TweenId TweenSystem::play(Tween tween) {
    Sequence s;
    // Has to come before append, which takes over the whole tween. The callback then belongs to
    // the sequence and runs from the end branch of advanceOne.
    s.onComplete_ = std::move(tween.onComplete_);
    s.append(std::move(tween));
    return play(std::move(s));
}

TweenId TweenSystem::play(Sequence sequence) {
    Playing p;
    p.id = TweenId{nextId_++};
    p.sequence = std::move(sequence);
    // Start values are captured at play time, so the first step can move in the very next advance.
    // A leading callback waits for advanceOne, and the empty check keeps front() off an empty
    // list.
    if (!p.sequence.steps_.empty() && !p.sequence.steps_.front().callback) startStep(p);
    const TweenId id = p.id;
    (advancing_ ? incoming_ : playing_).push_back(std::move(p));
    return id;
}

bool TweenSystem::kill(TweenId id) {
    for (auto* list : {&playing_, &incoming_})
        for (Playing& p : *list)
            if (p.id == id && !p.finished) {
                // Only marks the entry: kill may be called from a callback while advance is
                // walking playing_, and erasing here would shift elements under it.
                p.finished = true;
                return true;
            }
    return false;
}

bool TweenSystem::isPlaying(TweenId id) const {
    for (const auto* list : {&playing_, &incoming_})
        for (const Playing& p : *list)
            if (p.id == id) return !p.finished;
    return false;
}

std::size_t TweenSystem::playingCount() const {
    const auto count = [](const std::vector<Playing>& v) {
        return static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [](const Playing& p) { return !p.finished; }));
    };
    return count(playing_) + count(incoming_);
}

void TweenSystem::onPhase(FramePhase phase, Engine& engine) {
    if (phase == FramePhase::AfterUpdate) advance(engine.time().dt);
}

void TweenSystem::advance(double seconds) {
    // While this is set, play() fills incoming_ instead, so playing_ cannot reallocate under the
    // reference that advanceOne holds.
    advancing_ = true;
    // Indexes, not iterators: callbacks may play new tweens, which wait in incoming_.
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        if (playing_[i].finished) continue;
        if (!advanceOne(playing_[i], seconds)) playing_[i].finished = true;
    }
    advancing_ = false;
    std::erase_if(playing_, [](const Playing& p) { return p.finished; });
    // These were set up by play() but receive no time from this pass; those killed while waiting
    // are dropped.
    for (Playing& p : incoming_)
        if (!p.finished) playing_.push_back(std::move(p));
    incoming_.clear();
}

bool TweenSystem::advanceOne(Playing& p, double seconds) {
    if (!stillLinked(p)) return false;
    auto& steps = p.sequence.steps_;
    while (true) {
        // An empty sequence gets here on its first advance. The entry is marked finished only
        // after this returns, so inside onComplete_ isPlaying still reports true for it.
        if (p.step >= steps.size()) {
            if (p.sequence.onComplete_) p.sequence.onComplete_();
            return false;
        }
        Sequence::Step& step = steps[p.step];
        if (step.callback) {
            step.callback();
            // The callback may have killed its own sequence, which shows only in this flag.
            if (p.finished) return false;
        } else if (!p.stepStarted) {
            startStep(p);  // reached just now: it moves from the next frame on
            return true;
        } else if (step.tweens.empty()) {
            p.stepElapsed += seconds;
            if (p.stepElapsed < step.seconds - kEndSlack) return true;
        } else {
            // Every unfinished target is checked before any tween moves, so one lost target ends
            // the whole sequence without a half-applied frame or a callback.
            for (const Running& r : p.running)
                if (!r.done && !targetLive(r.tween)) return false;
            // Callbacks wait until all tweens of the step have been applied, so each sees the
            // complete frame.
            std::vector<std::size_t> ended;
            for (std::size_t k = 0; k < p.running.size(); ++k) {
                Running& r = p.running[k];
                if (r.done) continue;
                r.elapsed += seconds;
                const double length = r.tween.seconds_;
                // With length 0.5 and frames of 0.2, elapsed runs 0.2, 0.4, 0.6: the ease gets 0.4
                // and 0.8, then progress is set to exactly 1. A zero length also ends here, before
                // the division below.
                if (r.elapsed >= length - kEndSlack) {
                    apply(r, 1);
                    r.done = true;
                    ended.push_back(k);
                } else {
                    apply(r, applyEase(r.tween.ease_, static_cast<float>(r.elapsed / length)));
                }
            }
            for (std::size_t k : ended) {
                // Move the callback out first: it runs once even if it plays or kills tweens.
                auto fn = std::move(p.running[k].tween.onComplete_);
                if (fn) fn();
                if (p.finished) return false;
            }
            const bool allDone = std::all_of(p.running.begin(), p.running.end(), [](const Running& r) { return r.done; });
            if (!allDone) return true;
        }
        ++p.step;
        p.stepStarted = false;
        p.running.clear();
        // Time left over from the finished step is not carried on. Callback steps that follow
        // still run in this frame, while a tween or pause step is only started.
        seconds = 0;
        // Callbacks that just ran may have destroyed or deactivated something the sequence depends
        // on.
        if (!stillLinked(p)) return false;
    }
}

void TweenSystem::startStep(Playing& p) {
    Sequence::Step& step = p.sequence.steps_[p.step];
    p.running.clear();
    for (const Tween& t : step.tweens) {
        Running r;
        // A copy, because stillLinked keeps reading the tweens in steps_ for as long as the
        // sequence plays.
        r.tween = t;
        // Captured when the step starts, not when the sequence is built, so a move continues from
        // where the previous step left its target.
        capture(r);
        p.running.push_back(std::move(r));
    }
    p.stepElapsed = 0;
    p.stepStarted = true;
}

bool TweenSystem::stillLinked(const Playing& p) const {
    for (const Ref<SceneObject>& o : p.sequence.links_)
        if (!live(o)) return false;
    // Covers all steps, including those already played or still to come: losing any target ends
    // the sequence. Linked objects must be active, but targets here need only exist; targetLive
    // checks activity for the running step.
    for (const Sequence::Step& s : p.sequence.steps_)
        for (const Tween& t : s.tweens) {
            if (!targetExists(t)) return false;
            for (const Ref<SceneObject>& o : t.links_)
                if (!live(o)) return false;
        }
    return true;
}

bool TweenSystem::targetExists(const Tween& t) {
    switch (t.kind_) {
        case Tween::Kind::Move: return static_cast<bool>(t.transform_);
        case Tween::Kind::Offset: return static_cast<bool>(t.rect_);
        case Tween::Kind::Color: return static_cast<bool>(t.image_);
    }
    return false;
}

bool TweenSystem::targetLive(const Tween& t) {
    switch (t.kind_) {
        case Tween::Kind::Move: return t.transform_ && t.transform_->object().activeInHierarchy();
        case Tween::Kind::Offset: return t.rect_ && t.rect_->object().activeInHierarchy();
        case Tween::Kind::Color: return t.image_ && t.image_->object().activeInHierarchy();
    }
    return false;
}

void TweenSystem::capture(Running& r) {
    const Tween& t = r.tween;
    if (Transform* tr = t.transform_.get()) r.startPosition = tr->position();
    if (UiRect* rect = t.rect_.get()) r.startOffset = rect->offset;
    if (Image* img = t.image_.get()) r.startColor = img->color;
}

void TweenSystem::apply(const Running& r, float progress) {
    const Tween& t = r.tween;
    switch (t.kind_) {
        case Tween::Kind::Move:
            // Computed from the captured start each time, so rounding does not build up over
            // frames. Move and Offset are relative to that start, while Color heads for an
            // absolute end value.
            if (Transform* tr = t.transform_.get()) tr->setPosition(r.startPosition + t.delta_ * progress);
            break;
        case Tween::Kind::Offset:
            if (UiRect* rect = t.rect_.get()) rect->offset = r.startOffset + t.offsetDelta_ * progress;
            break;
        case Tween::Kind::Color:
            if (Image* img = t.image_.get()) img->color = lerp(r.startColor, t.to_, progress);
            break;
    }
}

}  // namespace platform
