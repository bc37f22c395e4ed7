// WorldPanel layout: the UI rect arithmetic of the canvases, against the panel's own rect.
#include "platform/render/WorldPanel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

// Flattens the panel's object tree into a list of draw items, depth first. items() starts
// collect() with a rect of the panel's own size at the origin, and each object hands the rect it
// ended up with to its children; an inactive object cuts off its whole branch. While enabled, the
// panel is registered with the Renderer service, and panelToLocal() carries the units of those
// rects into the object's local space.
void collect(const SceneObject& o, const ScreenRect& parent, std::vector<WorldPanelItem>& out, bool isPanel) {
    if (!o.activeInHierarchy()) return;
    ScreenRect rect = parent;
    // An object without a UiRect keeps its parent's rect. The panel's own UiRect is passed over,
    // because `size` already gives its rect.
    if (const UiRect* r = o.getComponent<UiRect>(); r && !isPanel) rect = layoutRect(parent, r->placement(), 1.0f);
    WorldPanelItem item{rect, o.getComponent<Image>(), o.getComponent<Label>()};
    if (item.image && !item.image->enabled()) item.image = nullptr;
    if (item.label && !item.label->enabled()) item.label = nullptr;
    if (item.image || item.label) out.push_back(item);
    const Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) collect(t.child(i).object(), rect, out, false);
}

}  // namespace

void WorldPanel::faceYaw(float degrees) { transform().setRotation(angleAxis(degrees, kUp)); }

std::vector<WorldPanelItem> WorldPanel::items() const {
    std::vector<WorldPanelItem> out;
    collect(object(), ScreenRect{0, 0, size.x, size.y}, out, true);
    return out;
}

glm::mat4 WorldPanel::panelToLocal() const {
    // A zero, negative or tiny unitsPerMetre counts as 1, which keeps the division finite. With
    // 100 units per metre, size (100, 16) and a centred pivot, the corner (0, 0) shifts to (-50,
    // -8) and scales to (-0.5, 0.08) metres.
    const float s = 1.0f / (unitsPerMetre > 1e-6f ? unitsPerMetre : 1.0f);
    // Panel x runs right, panel y runs down; local y runs up.
    return glm::scale(glm::mat4(1), Vec3{s, -s, s}) *
           glm::translate(glm::mat4(1), Vec3{-pivot.x * size.x, -pivot.y * size.y, 0});
}

void WorldPanel::onEnable() { engine().service<Renderer>().add(*this); }
void WorldPanel::onDisable() { engine().service<Renderer>().remove(*this); }

RIDGELINE_COMPONENT(WorldPanel)

}  // namespace platform
