#include "platform/core/Input.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

Input::Input(Engine& engine) : engine_(engine) {}

void Input::onPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Input) return;
    if (backend_) {
        prev_ = cur_;
        cur_ = backend_->sample(engine.time().clock);
    }
    if (listener_) listener_(cur_);
}

TouchPhase Input::touchPhase() const {
    if (cur_.down && !prev_.down) return TouchPhase::Began;
    if (!cur_.down && prev_.down) return TouchPhase::Ended;
    return cur_.position != prev_.position ? TouchPhase::Moved : TouchPhase::Stationary;
}

Vec2 Input::touchDelta() const {
    if (!cur_.down || !prev_.down) return {0, 0};
    const Vec2 d = cur_.position - prev_.position;
    return {d.x, -d.y};  // screen y runs down; a touch's movement counts y up
}

int Input::screenWidth() const { return engine_.screen().width; }
int Input::screenHeight() const { return engine_.screen().height; }

void ScriptedInput::add(const Action& a) {
    // Keep the list ordered by time; actions at the same time keep the order they were added.
    auto it = std::upper_bound(actions_.begin(), actions_.end(), a.at,
                               [](double t, const Action& x) { return t < x.at; });
    actions_.insert(it, a);
}

PointerSample ScriptedInput::sample(double now) {
    // At most one press or release per frame, so that every edge is seen by the game.
    bool edge = false;
    while (!actions_.empty() && actions_.front().at <= now + 1e-9) {
        const Action& a = actions_.front();
        if ((a.kind == Action::Press || a.kind == Action::Release) && edge) break;
        switch (a.kind) {
            case Action::Press:
                state_.down = true;
                state_.position = a.value;
                edge = true;
                break;
            case Action::Move: state_.position += a.value; break;
            case Action::Drag: drags_.push_back({a.at, a.over, a.value, {0, 0}}); break;
            case Action::Release:
                state_.down = false;
                edge = true;
                break;
        }
        actions_.pop_front();
    }
    // Drags under way: the share of the movement due by now, less what was already moved.
    for (auto it = drags_.begin(); it != drags_.end();) {
        const double share = it->over > 0 ? std::clamp((now - it->start) / it->over, 0.0, 1.0) : 1.0;
        const Vec2 due = share >= 1.0 ? it->by : it->by * static_cast<float>(share);
        state_.position += due - it->moved;
        it->moved = due;
        it = share >= 1.0 ? drags_.erase(it) : it + 1;
    }
    state_.touchCount = state_.down || edge ? 1 : 0;
    return state_;
}

}  // namespace platform
