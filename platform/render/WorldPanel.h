// WorldPanel: a flat piece of UI standing in the world, such as an enemy's health bar or reload
// ring. The images and labels on it and below it (laid out by their UiRects inside the panel's
// `size`, in panel units, 1/unitsPerMetre metres each) are drawn on the panel's local x-y plane,
// seen from behind its forward, so a panel turned to the view's yaw faces the camera.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"
#include "platform/ui/ScreenRect.h"

namespace platform {

class Image;
class Label;

struct WorldPanelItem {
    ScreenRect rect;  // panel units, top-left origin, y down
    Image* image = nullptr;
    Label* label = nullptr;
};

class WorldPanel : public Component {
public:
    Vec2 size{100, 16};
    Vec2 pivot{0.5f, 0.5f};  // the point of the panel at its object's position, (0,0) top-left
    float unitsPerMetre = 100;

    // Turns the panel to a yaw about the world's vertical axis (no pitch, no roll).
    void faceYaw(float degrees);
    // What to draw, in draw order: a parent before its children. Inactive objects are skipped.
    std::vector<WorldPanelItem> items() const;
    // From panel units to the panel object's local space (metres).
    glm::mat4 panelToLocal() const;

    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<WorldPanel>& f) {
        f.field("size", &WorldPanel::size);
        f.field("pivot", &WorldPanel::pivot);
        f.field("unitsPerMetre", &WorldPanel::unitsPerMetre);
    }
};

}  // namespace platform
