// UiRect: finds its canvas and lays itself out through the chain of rects above it.
#include "platform/ui/UiRect.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

// The rect of the nearest UI element above `t` (a UiRect or the canvas itself).
ScreenRect parentRectOf(const Transform& t, float scale, const Screen& screen) {
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        if (const auto* r = p->object().getComponent<UiRect>()) {
            return layoutRect(parentRectOf(*p, scale, screen), r->placement(), scale);
        }
        if (const auto* c = p->object().getComponent<Canvas>()) return c->screenRect();
    }
    return {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

}  // namespace

Canvas* UiRect::canvas() const { return object().getComponentInParent<Canvas>(); }

ScreenRect UiRect::screenRect() const {
    const Canvas* c = canvas();
    const float scale = c ? c->scale() : 1.0f;
    return layoutRect(parentRectOf(transform(), scale, engine().screen()), placement(), scale);
}

RIDGELINE_COMPONENT(UiRect)

}  // namespace platform
