/*
 * Builds an object around its transform and reports new components and changes of activity to the
 * Scene, which runs the hooks. An object's effective activity combines its own flag with its
 * parent's and is passed down the tree whenever either changes. Until the Scene has woken the
 * object, flags change without any hooks.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace platform {

namespace detail {
Handle handleOf(const Component* c) { return c->handle(); }
Handle handleOf(const SceneObject* o) { return o->handle(); }
}  // namespace detail

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {
    handle_ = HandleTable::acquire(this);
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // The transform is the first component and has no hook bits; awake_ is still false, so
    // componentAttached returns at once.
    attach(std::move(t), 0);
}

SceneObject::~SceneObject() {
    // Cleared before the release, so component destructors run while the object's handle is still
    // registered.
    components_.clear();
    HandleTable::release(handle_);
}

Engine& SceneObject::engine() const { return scene_.engine(); }

void SceneObject::attach(std::unique_ptr<Component> c, std::uint32_t hooks) {
    // Owner and hook bits must be in place before componentAttached, which reads both and may run
    // onCreate.
    c->object_ = this;
    c->hooks_ = hooks;
    hooks_ |= hooks;
    components_.push_back(std::move(c));
    scene_.componentAttached(*components_.back());
}

Component& SceneObject::addComponent(const TypeInfo& type) {
    auto c = type.make();
    Component& ref = *c;
    attach(std::move(c), type.hooks);
    return ref;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_->parent();
    updateActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
}

void SceneObject::updateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (awake_) {
            if (now)
                scene_.objectActivated(*this);
            else
                scene_.objectDeactivated(*this);
        }
    }
    // Children may change while hooks run; walk a copy.
    const std::vector<Transform*> children = transform_->children_;
    // Passes the member, not `now`, because a hook above may have changed the activity again.
    for (Transform* c : children) c->object().updateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::keepAcrossScenes() {
    // Scene::clearForLoad tests kept_ on roots only, so a kept child would go with its parent.
    if (transform_->parent()) transform_->setParent(nullptr, true);
    kept_ = true;
}

}  // namespace platform
