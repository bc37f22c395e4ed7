// TargetFinder: what the bot's eyes see of the enemies. It projects each live enemy into the
// main camera's picture, checks that nothing stands between the camera and it, and chooses the
// one to aim at. It only looks; it never touches the game's logic.
#pragma once

#include <optional>
#include <vector>

#include "game/enemies/EnemyBase.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace platform {
class Camera;
class Engine;
}  // namespace platform

namespace game {

// One enemy as the camera sees it this frame.
struct Sighting {
    platform::Ref<EnemyBase> enemy;
    platform::Vec3 aimPoint{0.f};   // the part of the body to aim at (world)
    platform::Vec2 screen{0.f};     // where that point shows, pixels from the top-left, y down
    float yawError = 0;             // degrees the view has to turn right (left when negative)
    float pitchError = 0;           // degrees the view has to turn up (down when negative)
    bool onScreen = false;          // in front of the camera and inside the picture
    bool clearLine = false;         // in front, nothing but the enemy itself between camera and aim point
    bool visible() const { return onScreen && clearLine; }
    float error() const;            // the whole turn, degrees
};

class TargetFinder {
public:
    // The enemies of the current wave that are still alive (the level's live list).
    static std::vector<EnemyBase*> liveEnemies();
    // A live enemy: in the list, not dying, its health (if any) not dead.
    static bool alive(const EnemyBase& enemy);

    // How `camera` sees each enemy, in the order given. The line of sight passes through the
    // player's own body and through triggers.
    static std::vector<Sighting> look(platform::Engine& engine, const platform::Camera& camera,
                                      const std::vector<EnemyBase*>& enemies);

    // The target among what is visible: `keep` while it stays visible (no flicking between two
    // soldiers), otherwise the one nearest the crosshair, the smallest turn away. Enemies in
    // `ignore` (out of reach for now) are passed over. With `lookAround`, when nothing shows the
    // view turns to the nearest enemy out of the picture that nothing hides, else to the nearest
    // hidden one far above or below the crosshair (a view left looking at the sky).
    static std::optional<Sighting> choose(const std::vector<Sighting>& seen, platform::Ref<EnemyBase> keep,
                                          const std::vector<platform::Ref<EnemyBase>>& ignore = {},
                                          bool lookAround = false);

    // Explosive objects and kill-zone detonators that a shot would set off now with at least
    // `least` living soldiers standing in their blast, most soldiers first.
    static std::vector<platform::SceneObject*> worthwhileBlasts(platform::Engine& engine, int least = 2);
    // How `camera` sees a thing that is not an enemy (an explosive); `enemy` stays empty.
    static Sighting lookAt(platform::Engine& engine, const platform::Camera& camera, platform::SceneObject& thing);
};

}  // namespace game
