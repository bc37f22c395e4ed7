// The autoplay's per-frame decisions.
#include "game/bot/BotBrain.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::Vec2;

const char* controlPath(BotControl control) {
    switch (control) {
        case BotControl::Play: return "StartMenu/PlayButton";
        case BotControl::CloseSupply: return "GameMenu/SupplyPanel/CloseButton";
        case BotControl::NextLevel: return "GameWin/NextButton";
        case BotControl::Replay: return "GameLose/ReplayButton";
        case BotControl::None: break;
    }
    return "";
}

BotMove BotBrain::decide(const BotSenses& s) {
    if (s.control != BotControl::None) return tapControl(s);
    seenControl_ = BotControl::None;
    if (s.state && (*s.state == GAME_STATE::COVER || *s.state == GAME_STATE::SHOOTING)) return fight(s);
    // Walking, waiting for a screen, won or lost: the finger rests.
    return fingerDown_ ? release(s.now) : BotMove{};
}

BotMove BotBrain::tapControl(const BotSenses& s) {
    if (s.control != seenControl_) {
        seenControl_ = s.control;
        controlSince_ = s.now;
    }
    if (fingerDown_) return release(s.now);
    if (s.now - controlSince_ + 1e-9 < settings_.reactionSeconds) return {};
    // A tap that does not take (the control slid away, say) is tried again after another pause.
    controlSince_ = s.now;
    return {BotMove::Tap, s.controlAt, {0, 0}};
}

BotMove BotBrain::fight(const BotSenses& s) {
    if (!fingerDown_) {
        if (s.liveEnemies <= 0) return {};
        if (s.now - releasedAt_ + 1e-9 < settings_.coverPauseSeconds) return {};
        fingerDown_ = true;
        finger_ = s.pressAt;
        lastTargetAt_ = s.now;
        return {BotMove::Press, s.pressAt, {0, 0}};
    }
    if (!s.aimError) {
        if (s.liveEnemies <= 0 || s.now - lastTargetAt_ + 1e-9 >= settings_.lookGraceSeconds) return release(s.now);
        return {};
    }
    lastTargetAt_ = s.now;
    return aim(s);
}

BotMove BotBrain::aim(const BotSenses& s) {
    // Dragging right turns the view right and dragging up turns it up, at a rate that grows
    // with the drag up to a pixel a frame; so the finger moves toward the target, just enough.
    auto pixels = [this](float degrees, float perPixel) {
        const float m = settings_.maxDragPixels;
        if (perPixel <= 0) return degrees > 0 ? m : (degrees < 0 ? -m : 0.0f);
        return std::clamp(degrees / perPixel, -m, m);
    };
    const Vec2 by{pixels(s.aimError->x, s.turnPerPixel.x), -pixels(s.aimError->y, s.turnPerPixel.y)};
    if (std::abs(by.x) < 1e-4f && std::abs(by.y) < 1e-4f) return {};
    const Vec2 next = finger_ + by;
    if (!inside(next, s.screen)) {
        // The finger ran to the edge: lift it and put it down again at once.
        BotMove m = release(s.now);
        releasedAt_ = s.now - settings_.coverPauseSeconds;
        return m;
    }
    finger_ = next;
    return {BotMove::Drag, {0, 0}, by};
}

BotMove BotBrain::release(double now) {
    fingerDown_ = false;
    releasedAt_ = now;
    return {BotMove::Release, finger_, {0, 0}};
}

bool BotBrain::inside(Vec2 p, Vec2 screen) const {
    const float m = settings_.edgeMargin;
    return p.x >= m && p.y >= m && p.x <= screen.x - m && p.y <= screen.y - m;
}

}  // namespace game
