/*
 * Owns the scene's objects and takes their components through creation, enabling, start, per-frame
 * hooks, disabling and destruction. Objects are made dormant and get no hooks until they are
 * woken, so a whole tree can be assembled first. The hook lists hold raw pointers: destruction
 * only nulls entries and marks objects, and compactLists later removes both, so a pass can go on
 * by index while its hooks add or destroy things. Hooks may change any state, which is why flags
 * are set before a hook runs and checked again after it.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

namespace {
// Slack for summed frame times: a destruction due at 2.0 already goes when the clock reads
// 1.9999995.
constexpr double kTimeEpsilon = 1e-6;
}

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() = default;

void Scene::takeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    for (const Handle h : moved_) {
        auto* t = static_cast<Transform*>(static_cast<Component*>(HandleTable::resolve(h)));
        if (!t) continue;  // destroyed since it moved
        t->queued_ = false;
        out.push_back(t);
    }
    moved_.clear();
}

SceneObject& Scene::createObject(std::string name, Transform* parent) {
    SceneObject& o = createDormant(std::move(name));
    // The parent is set before waking, because wake derives the object's activity from it.
    if (parent) o.transform().setParent(parent, false);
    wake({&o}, {});
    return o;
}

SceneObject& Scene::createDormant(std::string name) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    objects_.back()->serial_ = ++serials_;
    return *objects_.back();
}

// `objects` must list a parent before its children: the activity loop reads the parent's fresh
// value, so an inactive root listed first makes its children inactive too. A non-empty `order`
// must name every component to be woken, since the others are not visited.
void Scene::wake(const std::vector<SceneObject*>& objects, const std::vector<Component*>& order) {
    for (SceneObject* o : objects) o->awake_ = true;
    // Activity was tracked while dormant; recompute from the roots of what was built.
    for (SceneObject* o : objects) {
        const Transform* p = o->transform().parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->object().activeInHierarchy_);
    }
    const auto visitOne = [&](Component* c) {
        if (!c->destroyed_ && c->object_->activeInHierarchy_) {
            createHook(*c);
            // onCreate may have disabled or destroyed the component or deactivated its object, so
            // all three are checked again.
            if (c->enabled_ && c->object_->activeInHierarchy_ && !c->destroyed_) makeLive(*c);
        }
    };
    if (order.empty()) {
        for (SceneObject* o : objects)
            for (std::size_t i = 0; i < o->components_.size(); ++i) visitOne(o->components_[i].get());
    } else {
        for (Component* c : order) visitOne(c);
    }
}

// Advances the UI generation once if the object or an ancestor has the UI-shaping hook; the
// nearest one found is enough.
void Scene::structureChanged(const SceneObject& o) {
    if (o.hooks() & kHookShapesUi) {
        ++uiGeneration_;
        return;
    }
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->object().hooks() & kHookShapesUi) {
            ++uiGeneration_;
            return;
        }
}

void Scene::componentAttached(Component& c) {
    structureChanged(c.object());
    SceneObject& o = c.object();
    // Nothing is lost by returning here: wake or objectActivated visits the component later.
    if (!o.awake_ || !o.activeInHierarchy_) return;
    createHook(c);
    if (c.enabled_ && o.activeInHierarchy_ && !c.destroyed_) makeLive(c);
}

void Scene::createHook(Component& c) {
    if (c.created_) return;
    // Set before onCreate, so a hook that leads back here cannot create the component or list it
    // twice.
    c.created_ = true;
    if (c.hooks_ & kHookUpdate) updates_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate) lateUpdates_.push_back(&c);
    if (c.hooks_ & kHookGui) guis_.push_back(&c);
    c.onCreate();
}

void Scene::makeLive(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    c.onEnable();
    // onEnable may have disabled the component again, hence the second look at live_. startQueued_
    // keeps it to one entry in starts_ however often it is toggled before its start.
    if (!c.started_ && !c.startQueued_ && c.live_) {
        c.startQueued_ = true;
        starts_.push_back(&c);
    }
}

void Scene::makeDormant(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDisable();
}

void Scene::objectActivated(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_ || !o.activeInHierarchy_) continue;
        createHook(c);
        if (c.enabled_ && o.activeInHierarchy_) makeLive(c);
    }
}

void Scene::objectDeactivated(SceneObject& o) {
    // Deactivating an object stops its routines; merely disabling a component, in
    // componentEnabledChanged, does not.
    engine_.routines().stopFor(o);
    for (std::size_t i = 0; i < o.components_.size(); ++i) makeDormant(*o.components_[i]);
}

void Scene::componentEnabledChanged(Component& c) {
    if (c.destroyed_ || !c.object().awake_) return;
    if (c.enabled_ && c.object().activeInHierarchy_) {
        createHook(c);
        makeLive(c);
    } else {
        makeDormant(c);
    }
}

void Scene::runStarts() {
    // A component whose start is queued runs it before its first update, if it is live then;
    // one disabled first keeps waiting until it is live again.
    std::vector<Component*> due;
    // Starts queued by the onStart hooks below land in the emptied list and wait for the next
    // call.
    due.swap(starts_);
    for (Component* c : due) {
        if (!c || c->destroyed_) continue;
        // Cleared even when the component is not live, so that makeLive can queue it again.
        c->startQueued_ = false;
        if (!c->live_) continue;
        c->started_ = true;
        c->onStart();
    }
}

void Scene::runUpdates() {
    // The count is fixed up front: if the second of three components creates a fourth, that one
    // waits for the next pass. Indexing stays valid when the list grows, where an iterator might
    // not.
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (c && c->live_ && c->started_) c->onUpdate();
    }
}

void Scene::runLateUpdates() {
    const std::size_t n = lateUpdates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lateUpdates_[i];
        if (c && c->live_ && c->started_) c->onLateUpdate();
    }
}

void Scene::runGui() {
    const std::size_t n = guis_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = guis_[i];
        if (c && c->live_ && c->started_) c->onGui();
    }
}

void Scene::destroy(SceneObject& object, float delay) {
    // Only queued here, as a handle, so the target may be gone by the time it is due. A negative
    // delay counts as zero.
    pending_.push_back({object.handle(), {}, engine_.time().now + std::max(0.0f, delay)});
}

void Scene::destroy(Component& component) {
    if (&component == &component.object().transform()) {
        engine_.log().line("destroy: a transform goes only with its object (\"" +
                           component.object().name() + "\")");
        return;
    }
    pending_.push_back({{}, component.handle(), engine_.time().now});
}

void Scene::runDestructions() {
    // Destroy hooks may queue more destructions; those due now go in the same pass.
    for (int round = 0; round < 16; ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (const auto& p : pending_)
            (p.at <= engine_.time().now + kTimeEpsilon ? due : later).push_back(p);
        if (due.empty()) break;
        // Replaced before any hook runs, so that destructions queued by the hooks are kept for the
        // next round.
        pending_ = std::move(later);
        for (const auto& p : due) {
            if (auto* o = static_cast<SceneObject*>(HandleTable::resolve(p.object)))
                destroyNow(*o);
            else if (auto* c = static_cast<Component*>(HandleTable::resolve(p.component)))
                destroyComponentNow(*c);
        }
    }
    compactLists();
}

void Scene::forget(Component& c) {
    // Each list holds a component at most once, and only when its hooks and state put it there;
    // searched from the back, where the newest (most often the short-lived) sit.
    const auto drop = [&](std::vector<Component*>& list) {
        const auto at = std::find(list.rbegin(), list.rend(), &c);
        // Nulled rather than erased, because a pass may be walking this list by index.
        if (at != list.rend()) *at = nullptr;
    };
    if (c.created_) {
        if (c.hooks_ & kHookUpdate) drop(updates_);
        if (c.hooks_ & kHookLateUpdate) drop(lateUpdates_);
        if (c.hooks_ & kHookGui) drop(guis_);
    }
    if (c.startQueued_) drop(starts_);
    listsDirty_ = true;
}

void Scene::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    structureChanged(c.object());
    makeDormant(c);
    c.destroyed_ = true;
    if (c.created_) c.onDestroy();
    engine_.routines().stopFor(c);
    // Must come before the erase below, which frees the component and would leave dangling
    // pointers in the lists.
    forget(c);
    auto& comps = c.object().components_;
    std::erase_if(comps, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Scene::destroyNow(SceneObject& o) {
    if (o.destroyed_) return;
    structureChanged(o);
    // Children go first, then the object itself.
    const std::vector<Transform*> children = o.transform().children_;
    for (Transform* child : children) destroyNow(child->object());
    // Every component is disabled before the first onDestroy, so those hooks find the whole object
    // dormant.
    for (std::size_t i = 0; i < o.components_.size(); ++i) makeDormant(*o.components_[i]);
    o.destroyed_ = true;
    o.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        c.destroyed_ = true;
        if (c.created_) c.onDestroy();
        forget(c);
    }
    // Done after the hooks, so routines they started are stopped as well.
    engine_.routines().stopFor(o);
    for (auto& c : o.components_) engine_.routines().stopFor(*c);
    if (Transform* p = o.transform().parent()) p->detachChild(&o.transform());
    o.transform().parent_ = nullptr;
    // The object's memory stays until compactLists, which keeps pointers held by callers further
    // up valid.
    objectsDirty_ = true;
}

// Frees destroyed objects and shifts list entries, so it must not run while a hook list is being
// walked.
void Scene::compactLists() {
    if (listsDirty_) {
        for (auto* list : {&updates_, &lateUpdates_, &guis_})
            std::erase(*list, nullptr);
        listsDirty_ = false;
    }
    std::erase(starts_, nullptr);
    if (objectsDirty_) {
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
        objectsDirty_ = false;
    }
}

void Scene::clearForLoad() {
    for (SceneObject* r : roots())
        if (!r->kept_) destroyNow(*r);
    // Destructions still pending for kept objects survive the load; entries that no longer resolve
    // are dropped.
    std::erase_if(pending_, [](const PendingDestroy& p) {
        auto* o = static_cast<SceneObject*>(HandleTable::resolve(p.object));
        auto* c = static_cast<Component*>(HandleTable::resolve(p.component));
        return !o && !c;
    });
    compactLists();
}

void Scene::clearAll() {
    for (SceneObject* r : roots()) destroyNow(*r);
    // Cleared after the destruction, as the hooks may have queued more.
    pending_.clear();
    compactLists();
}

std::vector<SceneObject*> Scene::objects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

// Returns the first match in creation order, inactive objects included, unlike findWithTag.
SceneObject* Scene::findByName(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name() == name) return o.get();
    return nullptr;
}

// For "UI/Menu/Play" each root named "UI" is searched for "Menu/Play"; when one lacks it, the next
// root of that name is tried.
SceneObject* Scene::findByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* r : roots()) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

}  // namespace platform
