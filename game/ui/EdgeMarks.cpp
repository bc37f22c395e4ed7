// The edge marks: where a bearing meets the screen's edge, their timers and the enemy arrow.
#include "game/ui/EdgeMarks.h"

#include <algorithm>
#include <cmath>

#include "game/enemies/EnemyBase.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

// Turns places in the world into marks on the screen's edge. BearingTo gives the angle from the
// view's heading to a point, edgePointFor finds where that angle leaves the screen, and Place pins
// a mark there. Hits and rockets arrive as events that show a mark and start its timer, which
// onUpdate runs down; the enemy arrow is worked out afresh on each update. EdgeSide's numbers
// index the hit marks, their timers and the arrow glyphs, so all of them must keep the same order.
EdgePoint edgePointFor(float bearingDegrees, float aspect) {
    const float a = glm::radians(bearingDegrees);
    // Half extents of a screen one unit high; straight ahead is up the screen.
    const Vec2 half{0.5f * aspect, 0.5f};
    // The y axis points down, hence the minus: bearing 0 gives (0, -1), up the screen, and 90
    // gives (1, 0), to the right.
    const Vec2 d{std::sin(a), -std::cos(a)};
    // The distance along d to the left or right edge. A direction that hardly moves sideways gets
    // infinity, which avoids a division by zero and lets the other pair of edges win.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : INFINITY;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : INFINITY;
    // The nearer crossing is where the ray leaves the screen. With aspect 2 and bearing 45, tx is
    // about 1.41 and ty about 0.71, so p is (0.5, -0.5) on the top edge.
    const Vec2 p = d * std::min(tx, ty);
    EdgeSide side;
    if (tx < ty)
        side = d.x > 0 ? EdgeSide::Right : EdgeSide::Left;
    else
        side = d.y < 0 ? EdgeSide::Top : EdgeSide::Bottom;
    // Moves the origin from the centre to the top-left corner; x is divided by the aspect because
    // the screen is that many units wide. The example above becomes (0.75, 0).
    return {side, {0.5f + p.x / aspect, 0.5f + p.y}};
}

float EdgeMarks::BearingTo(Vec3 point) const {
    const platform::Camera* camera = platform::Camera::main(engine());
    // Without a main camera the bearing is taken from the world's origin with an unrotated view.
    const Vec3 eye = camera ? camera->transform().position() : Vec3{0, 0, 0};
    const platform::Quat view = camera ? camera->transform().rotation() : platform::identityRotation();
    const Vec3 to = point - eye;
    const Vec3 right = platform::rightOf(view);
    Vec3 ahead = platform::forwardOf(view);
    ahead.y = 0;  // a view tilted up or down still has its heading
    // The result lies between -180 and 180, with negative values to the left; a point straight
    // behind gives about 180 in size.
    return glm::degrees(std::atan2(glm::dot(to, right), glm::dot(to, ahead)));
}

float EdgeMarks::Aspect() const {
    const platform::Input& input = engine().service<platform::Input>();
    // Both sizes are at least 1, so the ratio is never zero or infinite; edgePointFor divides by
    // it.
    return static_cast<float>(std::max(1, input.screenWidth())) / static_cast<float>(std::max(1, input.screenHeight()));
}

// Slides the mark along its edge to the point, keeping it inside the screen.
void EdgeMarks::Place(platform::SceneObject& mark, const EdgePoint& p) const {
    platform::UiRect* rect = mark.getComponent<platform::UiRect>();
    if (!rect) return;
    // Only the coordinate along the edge is used below, so the clamp keeps marks out of the
    // corners without pulling them off the edge: a top point at x 0.99 is anchored at (0.92, 0).
    const Vec2 at = glm::clamp(p.at, Vec2{0.08f, 0.08f}, Vec2{0.92f, 0.92f});
    switch (p.side) {
    case EdgeSide::Top: rect->anchorMin = rect->anchorMax = {at.x, 0}; rect->pivot = {0.5f, 0}; break;
    case EdgeSide::Right: rect->anchorMin = rect->anchorMax = {1, at.y}; rect->pivot = {1, 0.5f}; break;
    case EdgeSide::Bottom: rect->anchorMin = rect->anchorMax = {at.x, 1}; rect->pivot = {0.5f, 1}; break;
    case EdgeSide::Left: rect->anchorMin = rect->anchorMax = {0, at.y}; rect->pivot = {0, 0.5f}; break;
    }
}

void EdgeMarks::ShowHit(Vec3 from) {
    const EdgePoint p = edgePointFor(BearingTo(from), Aspect());
    const auto side = static_cast<std::size_t>(p.side);
    // A time of zero or less must stop here: onUpdate skips such timers, so a mark shown with one
    // would never be hidden.
    if (side >= hitMarks.size() || !hitMarks[side] || hitMarkSeconds <= 0) return;
    Place(*hitMarks[side], p);
    hitMarks[side]->setActive(true);
    // Another hit on the same side restarts the time and does not add to it.
    hitLeft_[side] = hitMarkSeconds;
}

void EdgeMarks::WarnRocket(float seconds) {
    if (!rocketWarning || seconds <= 0) return;
    rocketWarning->setActive(true);
    // A later rocket can only lengthen the warning: with 2 seconds left, one landing in 1.5 leaves
    // it at 2.
    rocketLeft_ = std::max(rocketLeft_, seconds);
}

void EdgeMarks::onCreate() {
    listen<events::PlayerHit>(engine(), this, [this](const events::PlayerHit& e) {
        if (e.from) ShowHit(*e.from);
    });
    listen<events::RocketFired>(engine(), this, [this](const events::RocketFired& e) { WarnRocket(e.seconds); });
}

// The listeners capture this, so they must be gone before the component is.
void EdgeMarks::onDestroy() { engine().service<EventBus>().forget(this); }

void EdgeMarks::onUpdate() {
    const float dt = engine().time().dt;
    for (std::size_t i = 0; i < hitLeft_.size() && i < hitMarks.size(); ++i) {
        // Skipping finished timers means a mark is hidden once, on the update in which its time
        // runs out.
        if (hitLeft_[i] <= 0) continue;
        hitLeft_[i] -= dt;
        if (hitLeft_[i] <= 0 && hitMarks[i]) hitMarks[i]->setActive(false);
    }
    if (rocketLeft_ > 0) {
        rocketLeft_ -= dt;
        if (rocketLeft_ <= 0 && rocketWarning) rocketWarning->setActive(false);
    }
    UpdateEnemyArrow();
}

// Shown only in the fight, while no live enemy of the wave stands in the picture.
void EdgeMarks::UpdateEnemyArrow() {
    if (!enemyArrow) return;
    const GameManager* gm = GameManager::instance;
    const GAME_STATE state = gm ? GAME_STATE(gm->currentGameState) : GAME_STATE::READY;
    const platform::Camera* camera = platform::Camera::main(engine());
    // Stays false when the manager, level data or camera is missing, so the arrow is then hidden
    // at the end.
    bool show = false;
    if (gm && gm->levelData && camera && (state == GAME_STATE::COVER || state == GAME_STATE::SHOOTING)) {
        const platform::Input& input = engine().service<platform::Input>();
        const int w = input.screenWidth(), h = input.screenHeight();
        const EnemyBase* nearest = nullptr;
        float nearestTurn = 0;
        bool inPicture = false;
        for (const platform::Ref<EnemyBase>& ref : gm->levelData->enemyControlList) {
            const EnemyBase* e = ref.get();
            if (!e || !e->Alive()) continue;
            const Vec3 at = e->transform().position() + Vec3{0, 1, 0};
            const auto px = camera->worldToScreen(at, w, h);
            // One live enemy in the picture is enough to hide the arrow, so the search stops
            // there. An empty px counts as out of the picture.
            if (px && px->x >= 0 && px->x <= w && px->y >= 0 && px->y <= h) {
                inPicture = true;
                break;
            }
            // Nearest means the smallest turn, not the shortest distance: an enemy at -30 degrees
            // is chosen over one at 100, however far away it stands.
            const float turn = std::abs(BearingTo(at));
            if (!nearest || turn < nearestTurn) nearest = e, nearestTurn = turn;
        }
        if (nearest && !inPicture) {
            const EdgePoint p = edgePointFor(BearingTo(nearest->transform().position()), Aspect());
            Place(*enemyArrow, p);
            static constexpr const char* kArrows[] = {"▲", "▶", "▼", "◀"};
            if (enemyArrowText) enemyArrowText->text = kArrows[static_cast<int>(p.side)];
            show = true;
        }
    }
    if (enemyArrow->activeSelf() != show) enemyArrow->setActive(show);
}

void EdgeMarks::describe(platform::Fields<EdgeMarks>& f) {
    f.field("hitMarks", &EdgeMarks::hitMarks);
    f.field("enemyArrow", &EdgeMarks::enemyArrow);
    f.field("enemyArrowText", &EdgeMarks::enemyArrowText);
    f.field("rocketWarning", &EdgeMarks::rocketWarning);
    f.field("hitMarkSeconds", &EdgeMarks::hitMarkSeconds);
}

RIDGELINE_COMPONENT(EdgeMarks)

}  // namespace game
