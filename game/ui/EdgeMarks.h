// Marks on the screen's edge that point where the fight is: a red mark towards where each hit on
// the avatar came from, an arrow towards the nearest enemy while none shows in the picture, and
// a warning while an enemy rocket is on its way.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"
#include "platform/ui/Label.h"

namespace game {

// The four edges, clockwise from the top; a bearing of 0 (straight ahead) is the top edge.
enum class EdgeSide { Top = 0, Right = 1, Bottom = 2, Left = 3 };

// Where a bearing meets the edge of a screen of this width-to-height ratio: the side, and the
// point as a fraction of the screen (x right, y down, 0 to 1).
struct EdgePoint {
    EdgeSide side;
    platform::Vec2 at;
};
EdgePoint edgePointFor(float bearingDegrees, float aspect);

class EdgeMarks : public platform::Component {
public:
    std::vector<platform::Ref<platform::SceneObject>> hitMarks;  // top, right, bottom, left
    platform::Ref<platform::SceneObject> enemyArrow;
    platform::Ref<platform::Label> enemyArrowText;
    platform::Ref<platform::SceneObject> rocketWarning;
    float hitMarkSeconds = 0.6f;

    // A hit on the avatar from a point in the world.
    void ShowHit(platform::Vec3 from);
    // An enemy rocket that lands in `seconds`.
    void WarnRocket(float seconds);

    // Degrees clockwise from the view's heading to a point, seen from above.
    float BearingTo(platform::Vec3 point) const;

    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

    static void describe(platform::Fields<EdgeMarks>& f);

private:
    void Place(platform::SceneObject& mark, const EdgePoint& p) const;
    void UpdateEnemyArrow();
    float Aspect() const;

    std::array<float, 4> hitLeft_{};  // seconds until each side's mark hides
    float rocketLeft_ = 0;
};

}  // namespace game
