// The UI system: walks the canvases in draw order, answers ray casts, runs buttons and keeps
// the GUI pass's texture draws.
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// Gives nullptr for a missing component and for a disabled one alike, so callers need a single
// null check.
template <class T>
T* enabledComponent(const SceneObject& o) {
    T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

UiElement makeElement(SceneObject& o, const Canvas& canvas, UiRect* rect, ScreenRect screenRect, float scale) {
    UiElement e;
    e.object = &o;
    e.canvas = &canvas;
    e.rect = rect;
    e.screenRect = screenRect;
    e.scale = scale;
    e.image = enabledComponent<Image>(o);
    e.label = enabledComponent<Label>(o);
    e.button = enabledComponent<Button>(o);
    // The three pointers are already null when disabled, so a disabled image with raycastTarget
    // set does not count. An enabled button makes the element hittable by itself, even with no
    // graphic on the object.
    e.hittable = (e.image && e.image->raycastTarget) || (e.label && e.label->raycastTarget) || e.button;
    return e;
}

// Depth first below `o`, a parent before its children, children in order.
void collect(SceneObject& o, const Canvas& canvas, const ScreenRect& parentRect, float scale,
             std::vector<UiElement>& out) {
    // An inactive object ends the walk here, so its whole subtree is left out as well.
    if (!o.activeInHierarchy()) return;
    // Without a UiRect on this object the children get the parent's rect as it is, and no element
    // is added for it.
    ScreenRect rect = parentRect;
    if (UiRect* r = o.getComponent<UiRect>()) {
        rect = layoutRect(parentRect, r->placement(), scale);
        out.push_back(makeElement(o, canvas, r, rect, scale));
    }
    const Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) collect(t.child(i).object(), canvas, rect, scale, out);
}

// The search starts at the parent object, so a canvas cannot find itself and count as nested.
// Nested canvases are dropped from the roots because the walk of the outer canvas already goes
// through their objects; keeping them would list those elements twice.
bool isNested(const Canvas& c) {
    const Transform* p = c.transform().parent();
    return p && p->object().getComponentInParent<Canvas>() != nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

int UiSystem::screenWidth() const { return engine_.screen().width; }

int UiSystem::screenHeight() const { return engine_.screen().height; }

std::vector<UiElement> UiSystem::elements() const {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        // The list holds weak entries: a canvas that is gone reads as nullptr and is passed over.
        Canvas* c = ref.get();
        if (c && c->isActiveAndEnabled() && !isNested(*c)) roots.push_back(c);
    }
    // The serial breaks ties, so the order does not depend on the list's order. Canvases with
    // (sortOrder, serial) of (1, 1), (0, 3) and (0, 2) draw as (0, 2), (0, 3), (1, 1).
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->serial() < b->serial();
    });
    std::vector<UiElement> out;
    for (Canvas* c : roots) {
        SceneObject& o = c->object();
        const ScreenRect screen = c->screenRect();
        const float scale = c->scale();
        // The canvas's own object comes first, with a null rect, and so lies under all its
        // children.
        out.push_back(makeElement(o, *c, nullptr, screen, scale));
        const Transform& t = o.transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) collect(t.child(i).object(), *c, screen, scale, out);
    }
    return out;
}

std::vector<UiHit> UiSystem::raycast(Vec2 screenPoint) const {
    const std::vector<UiElement> all = elements();
    std::vector<UiHit> hits;
    // Walking the draw order backwards puts the element drawn last at the front of the hits.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->hittable && it->screenRect.contains(screenPoint)) hits.push_back({it->object, it->button, it->screenRect});
    return hits;
}

// Only the front hit decides: a hittable image over a button blocks it unless the button is on the
// image's own object or above it. The climb passes disabled buttons by, but an enabled one that is
// not interactable ends it with nullptr.
Button* UiSystem::buttonAt(Vec2 screenPoint) const {
    const std::vector<UiHit> hits = raycast(screenPoint);
    if (hits.empty()) return nullptr;
    for (const Transform* t = &hits.front().object->transform(); t; t = t->parent()) {
        if (Button* b = enabledComponent<Button>(t->object())) return b->interactable ? b : nullptr;
        // Tested after the button, so a button on the canvas object itself still counts, while
        // nothing above the canvas does.
        if (t->object().getComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::drawTexture(ScreenRect rect, std::string_view texture) {
    draws_.push_back({rect, std::string(texture)});
}

std::optional<TextureSize> UiSystem::textureSize(std::string_view texture) {
    auto it = sizes_.find(texture);
    // A nullopt is cached like a size, so a file that was missing at the first call stays missing
    // for the life of this object.
    if (it == sizes_.end()) {
        const auto file = engine_.config().assetsDir / (std::string(texture) + ".png");
        it = sizes_.emplace(std::string(texture), readPngSize(file)).first;
    }
    return it->second;
}

void UiSystem::onPhase(FramePhase phase, Engine&) {
    if (phase == FramePhase::Input) draws_.clear();
    if (phase == FramePhase::BeforeUpdate) handlePointer();
}

// The press is handled before the release, so a tap with both in one frame still clicks. A button
// destroyed between the two makes armed_ read as null, and the release then does nothing.
void UiSystem::handlePointer() {
    const Input& input = engine_.service<Input>();
    if (input.pointerDown()) {
        if (Button* old = armed_.get()) old->pressed_ = false;
        Button* b = buttonAt(input.pointerPosition());
        armed_ = b;
        if (b) b->pressed_ = true;
    }
    if (input.pointerUp()) {
        Button* b = armed_.get();
        armed_ = nullptr;
        if (!b) return;
        b->pressed_ = false;
        // The order of the tests matters: releasing elsewhere skips the click, and a click that
        // returns false skips the observer. After click() b must not be touched, since the action
        // may have destroyed the button.
        if (buttonAt(input.pointerPosition()) == b && b->click() && clickObserver_) clickObserver_();
    }
}

void UiSystem::addCanvas(Canvas& canvas) {
    // Zero means not yet numbered. The serial is given once, so a canvas that is disabled and
    // enabled again keeps its place among equals.
    if (canvas.serial_ == 0) canvas.serial_ = nextSerial_++;
    const Ref<Canvas> ref(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(canvas);
    // Entries whose canvas is already gone are swept out in the same pass.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r == ref || !r; });
}

}  // namespace platform
