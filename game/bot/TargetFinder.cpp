// The bot's eyes: projection into the main camera, line of sight, and the choice of target.
#include "game/bot/TargetFinder.h"

#include <algorithm>
#include <cmath>

#include "game/enemies/BaseHealth.h"
#include "game/enemies/BlastSites.h"
#include "game/enemies/BulletHole.h"
#include "game/enemies/Explorer.h"
#include "game/enemies/ShotSwitch.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kRadToDeg = 57.29578f;
// Where a body without colliders is aimed at: about chest height above its feet.
constexpr float kChestHeight = 1.2f;
// A hidden enemy this far above or below the crosshair is turned toward when none is in the open.
constexpr float kOffLevelDegrees = 12.f;
// A line of sight passes through at most this many of the player's own colliders.
constexpr int kMaxPassThrough = 6;
// A soldier this far from a blast's centre is surely within the 4 m reach of its colliders.
constexpr float kBlastReach = 3.9f;

bool isUnder(const platform::Transform* t, const platform::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

const platform::Transform* playerRoot() {
    const GameManager* gm = GameManager::instance;
    return gm && gm->player ? &gm->player->transform() : nullptr;
}

// The points of a body worth aiming at: the centres of its solid colliders, in hierarchy order.
std::vector<Vec3> aimPoints(const platform::SceneObject& body) {
    std::vector<Vec3> points;
    for (const platform::Collider* c : body.getComponentsInChildren<platform::Collider>())
        if (!c->isTrigger() && c->inWorld()) points.push_back(c->placedShape().pose.position);
    if (points.empty()) points.push_back(body.transform().position() + Vec3{0, kChestHeight, 0});
    return points;
}

bool clearLine(platform::PhysicsWorld& physics, Vec3 from, Vec3 to, const platform::Transform& enemyRoot) {
    const Vec3 delta = to - from;
    const float length = glm::length(delta);
    if (length < 1e-4f) return true;
    const Vec3 dir = delta / length;
    const platform::Transform* player = playerRoot();
    Vec3 origin = from;
    for (int i = 0; i <= kMaxPassThrough; ++i) {
        const float left = length - glm::dot(origin - from, dir);
        if (left <= 1e-3f) return true;
        const auto hit = physics.raycast(origin, dir, left, platform::kDefaultRaycastMask,
                                         platform::PhysicsWorld::Triggers::Ignore);
        if (!hit) return true;
        const platform::Transform* t = &hit->collider->transform();
        if (isUnder(t, &enemyRoot)) return true;
        const bool ours = hit->collider->compareTag("Player") || (player && isUnder(t, player));
        if (!ours) return false;
        origin = hit->point + dir * 0.01f;  // a ray starting inside that collider passes it
    }
    return false;
}

// How the camera sees one body: the first of its aim points that is visible, else the best seen.
Sighting sight(platform::Engine& engine, const platform::Camera& camera, const platform::SceneObject& body) {
    const platform::Transform& eye = camera.transform();
    const Vec3 eyePos = eye.position();
    const platform::Quat eyeRot = eye.rotation();
    const int w = engine.screen().width, h = engine.screen().height;
    auto& physics = engine.service<platform::PhysicsWorld>();
    std::optional<Sighting> best;
    for (const Vec3& point : aimPoints(body)) {
        Sighting s;
        s.aimPoint = point;
        const Vec3 local = glm::inverse(eyeRot) * (point - eyePos);  // unscaled camera frame
        s.yawError = std::atan2(local.x, local.z) * kRadToDeg;
        s.pitchError = std::atan2(local.y, std::hypot(local.x, local.z)) * kRadToDeg;
        if (local.z > camera.nearClip) {
            if (const auto px = camera.worldToScreen(point, w, h)) {
                s.screen = *px;
                s.onScreen = px->x >= 0 && px->x < w && px->y >= 0 && px->y < h;
            }
        }
        s.clearLine = local.z > camera.nearClip && clearLine(physics, eyePos, point, body.transform());
        if (s.visible()) return s;
        if (!best || (s.onScreen && !best->onScreen)) best = s;
    }
    return *best;
}

}  // namespace

float Sighting::error() const { return std::hypot(yawError, pitchError); }

bool TargetFinder::alive(const EnemyBase& enemy) { return enemy.Alive(); }

std::vector<EnemyBase*> TargetFinder::liveEnemies() {
    std::vector<EnemyBase*> out;
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->levelData) return out;
    for (const platform::Ref<EnemyBase>& ref : gm->levelData->enemyControlList)
        if (EnemyBase* e = ref.get(); e && alive(*e)) out.push_back(e);
    return out;
}

std::vector<Sighting> TargetFinder::look(platform::Engine& engine, const platform::Camera& camera,
                                         const std::vector<EnemyBase*>& enemies) {
    std::vector<Sighting> seen;
    for (EnemyBase* enemy : enemies) {
        Sighting s = sight(engine, camera, enemy->object());
        s.enemy = enemy;
        seen.push_back(s);
    }
    return seen;
}

Sighting TargetFinder::lookAt(platform::Engine& engine, const platform::Camera& camera, platform::SceneObject& thing) {
    return sight(engine, camera, thing);
}

std::vector<platform::SceneObject*> TargetFinder::worthwhileBlasts(platform::Engine& engine, int least) {
    std::vector<Vec3> soldiers;
    for (const EnemyBase* e : liveEnemies())
        if (e->enemyHealth && !e->transform().parent()) soldiers.push_back(e->transform().position());  // not hanging
    std::vector<std::pair<int, platform::SceneObject*>> found;
    for (platform::SceneObject* o : engine.service<BlastSites>().objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        Vec3 centre;
        if (const Explorer* barrel = o->getComponent<Explorer>(); barrel && !barrel->dead) {
            centre = o->transform().position();
        } else if (const ShotSwitch* detonator = o->getComponent<ShotSwitch>(); detonator && !detonator->used()) {
            const BulletHole* zone = o->getComponentInParent<BulletHole>();
            if (!zone) continue;
            centre = zone->transform().position();
        } else {
            continue;
        }
        const int inBlast = static_cast<int>(std::count_if(soldiers.begin(), soldiers.end(), [centre](Vec3 p) {
            return glm::distance(p, centre) <= kBlastReach;
        }));
        if (inBlast >= least) found.emplace_back(inBlast, o);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<platform::SceneObject*> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

std::optional<Sighting> TargetFinder::choose(const std::vector<Sighting>& seen, platform::Ref<EnemyBase> keep,
                                             const std::vector<platform::Ref<EnemyBase>>& ignore, bool lookAround) {
    const Sighting* best = nullptr;
    const Sighting* aside = nullptr;     // in the open but outside the picture
    const Sighting* offLevel = nullptr;  // hidden, far above or below the crosshair
    for (const Sighting& s : seen) {
        if (!s.enemy) continue;
        if (std::find(ignore.begin(), ignore.end(), s.enemy) != ignore.end()) continue;
        if (!s.clearLine) {
            // A view left looking at the sky orbits the camera down behind the cover, where it
            // sees nothing: levelling it toward the enemy brings the camera up again.
            if (std::abs(s.pitchError) >= kOffLevelDegrees && (!offLevel || s.error() < offLevel->error())) offLevel = &s;
            continue;
        }
        if (!s.onScreen) {
            if (!aside || s.error() < aside->error()) aside = &s;
            continue;
        }
        if (keep && s.enemy == keep) return s;
        if (!best || s.error() < best->error()) best = &s;
    }
    if (!best && lookAround) best = aside ? aside : offLevel;
    if (!best) return std::nullopt;
    return *best;
}

}  // namespace game
