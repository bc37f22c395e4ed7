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

// Looks the component up on the spot, for objects that no tree node has recorded. A disabled
// component counts as absent, so the climb in buttonAt goes on past a disabled button to the
// ancestors above it.
template <class T>
T* enabledComponent(const SceneObject& o) {
    T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

template <class T>
T* ifEnabled(T* c) {
    return c && c->enabled() ? c : nullptr;
}

// The search starts at the parent, so a canvas does not count as being inside itself. A canvas at
// the scene root has no parent and is not nested.
bool isNested(const Canvas& c) {
    const Transform* p = c.transform().parent();
    return p && p->object().getComponentInParent<Canvas>() != nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

int UiSystem::screenWidth() const { return engine_.screen().width; }

int UiSystem::screenHeight() const { return engine_.screen().height; }

const std::vector<UiSystem::Tree>& UiSystem::trees() const {
    // The trees hold raw pointers, so they are reused only while the scene's UI generation stands
    // still and no canvas was added or removed. The returned reference is good until the next
    // rebuild.
    const std::uint64_t generation = engine_.scene().uiGeneration();
    if (treesValid_ && generation == treesGeneration_) return trees_;
    trees_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c) continue;
        Tree& tree = trees_.emplace_back();
        tree.canvas = c;
        tree.nested = isNested(*c);
        // Depth first, a parent before its children, children in order.
        auto add = [&](auto& self, SceneObject& o, std::size_t parent) -> void {
            const std::size_t index = tree.nodes.size();
            Node& n = tree.nodes.emplace_back();
            n.object = &o;
            n.rect = o.getComponent<UiRect>();
            n.image = o.getComponent<Image>();
            n.label = o.getComponent<Label>();
            n.button = o.getComponent<Button>();
            n.parent = parent;
            // A plain object hands its own parent index down, so its children lay out in the
            // nearest rect above it. With canvas 0, panel 1 (UiRect), plain group 2 and label 3,
            // both the group and the label get parent 1. The canvas object keeps index 0 even
            // without a UiRect.
            const std::size_t below = index > 0 && !n.rect ? parent : index;
            const Transform& t = o.transform();
            for (std::size_t i = 0; i < t.childCount(); ++i) self(self, t.child(i).object(), below);
            // Written through the index, because the recursion grows the vector and may have moved
            // the node that `n` referred to. For the panel above, end is 4.
            tree.nodes[index].end = tree.nodes.size();
        };
        add(add, c->object(), 0);
    }
    treesGeneration_ = generation;
    treesValid_ = true;
    return trees_;
}

template <class Fn>
void UiSystem::forEachElement(Fn&& fn) const {
    // Without a hold each query walks the live UI. Under a hold the first query fills held_, and
    // later ones replay it, so changes made meanwhile do not show until the last hold ends.
    if (holds_ == 0) return walkElements(fn);
    if (!held_) {
        held_.emplace();
        walkElements([this](const UiElement& e) { held_->push_back(e); });
    }
    for (const UiElement& e : *held_) fn(e);
}

template <class Fn>
void UiSystem::walkElements(Fn&& fn) const {
    std::vector<const Tree*>& roots = roots_;
    // The working vectors are members shared by all walks, so `fn` must not start another walk:
    // that would clear them under this loop. The callers here only append to a vector of their
    // own.
    roots.clear();
    for (const Tree& tree : trees())
        if (!tree.nested && tree.canvas->isActiveAndEnabled()) roots.push_back(&tree);
    // Serials are unique, so this order is total.
    std::sort(roots.begin(), roots.end(), [](const Tree* a, const Tree* b) {
        const Canvas& ca = *a->canvas;
        const Canvas& cb = *b->canvas;
        // Lower sort orders come first and so lie underneath. Among equals the canvas registered
        // first does, and it keeps that place when it is disabled and enabled again.
        return ca.sortOrder != cb.sortOrder ? ca.sortOrder < cb.sortOrder : ca.serial() < cb.serial();
    });
    for (const Tree* tree : roots) {
        const Canvas& canvas = *tree->canvas;
        const float scale = canvas.scale();
        // Entry 0 keeps the canvas rect. Parents precede children and a parent index names only
        // the canvas or a node with a UiRect, so rects_[n.parent] is final when a child reads it.
        rects_.assign(tree->nodes.size(), canvas.screenRect());
        for (std::size_t i = 0; i < tree->nodes.size();) {
            const Node& n = tree->nodes[i];
            if (i > 0 && !n.object->activeInHierarchy()) {
                // Jumps over the whole subtree, as nothing under an inactive object is shown.
                i = n.end;
                continue;
            }
            if (i == 0 || n.rect) {
                if (i > 0) rects_[i] = layoutRect(rects_[n.parent], n.rect->placement(), scale);
                UiElement e;
                e.object = n.object;
                e.canvas = &canvas;
                e.rect = i == 0 ? nullptr : n.rect;
                e.screenRect = rects_[i];
                e.scale = scale;
                e.image = ifEnabled(n.image);
                e.label = ifEnabled(n.label);
                e.button = ifEnabled(n.button);
                // An enabled button makes its element hittable even when its image and label are
                // not ray cast targets.
                e.hittable = (e.image && e.image->raycastTarget) || (e.label && e.label->raycastTarget) || e.button;
                fn(e);
            }
            ++i;
        }
    }
}

std::vector<UiElement> UiSystem::elements() const {
    std::vector<UiElement> out;
    forEachElement([&](const UiElement& e) { out.push_back(e); });
    return out;
}

std::vector<UiHit> UiSystem::raycast(Vec2 screenPoint) const {
    std::vector<UiHit> hits;
    forEachElement([&](const UiElement& e) {
        if (e.hittable && e.screenRect.contains(screenPoint)) hits.push_back({e.object, e.button, e.screenRect});
    });
    // Elements arrive in draw order, so the last one drawn is the top-most.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Button* UiSystem::buttonAt(Vec2 screenPoint) const {
    const std::vector<UiHit> hits = raycast(screenPoint);
    if (hits.empty()) return nullptr;
    // Only the top-most hit counts: an unrelated label over a button takes the press away from it.
    // The climb stops at the first enabled button, interactable or not, and does not pass the
    // first canvas object.
    for (const Transform* t = &hits.front().object->transform(); t; t = t->parent()) {
        if (Button* b = enabledComponent<Button>(t->object())) return b->interactable ? b : nullptr;
        if (t->object().getComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::drawTexture(ScreenRect rect, std::string_view texture) {
    draws_.push_back({rect, std::string(texture)});
}

std::optional<TextureSize> UiSystem::textureSize(std::string_view texture) {
    auto it = sizes_.find(texture);
    if (it == sizes_.end()) {
        const auto file = engine_.config().assetsDir / (std::string(texture) + ".png");
        // A failed read is stored as nullopt too, so a missing file is not looked for again.
        it = sizes_.emplace(std::string(texture), readPngSize(file)).first;
    }
    return it->second;
}

void UiSystem::onPhase(FramePhase phase, Engine&) {
    if (phase == FramePhase::Input) draws_.clear();
    if (phase == FramePhase::BeforeUpdate) handlePointer();
}

void UiSystem::handlePointer() {
    const Input& input = engine_.service<Input>();
    // The press is handled before the release, so both in one frame still make a click. A press
    // that misses every button disarms the earlier one.
    if (input.pointerDown()) {
        if (Button* old = armed_.get()) old->pressed_ = false;
        Button* b = buttonAt(input.pointerPosition());
        armed_ = b;
        if (b) b->pressed_ = true;
    }
    if (input.pointerUp()) {
        Button* b = armed_.get();
        // Disarmed before the action runs, and `b` is not touched after click(), since the action
        // may remove the button.
        armed_ = nullptr;
        if (!b) return;
        b->pressed_ = false;
        if (buttonAt(input.pointerPosition()) == b && b->click() && clickObserver_) clickObserver_();
    }
}

void UiSystem::addCanvas(Canvas& canvas) {
    // Serial 0 means never registered, as nextSerial_ starts at 1. The number is given once and
    // kept.
    if (canvas.serial_ == 0) canvas.serial_ = nextSerial_++;
    const Ref<Canvas> ref(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
    treesValid_ = false;
}

void UiSystem::removeCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(canvas);
    // Also drops references whose canvas is gone, so the list does not collect dead entries.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r == ref || !r; });
    treesValid_ = false;
}

}  // namespace platform
