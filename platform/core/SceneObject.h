// A scene object: name, tag, layer, active flag, a transform and components. The scene owns
// objects; an object owns its components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Ref.h"

namespace platform {

class Engine;
class Scene;
class Transform;
struct TypeInfo;

// `c` as a T, or nullptr: a dynamic cast, answered from memory after the first time for each
// kind of component (a cast compares type names, and lookups by type run every frame).
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, std::remove_cv_t<T>>) {
        thread_local std::unordered_map<const std::type_info*, bool> isT;
        const std::type_info* type = &typeid(*c);
        auto it = isT.find(type);
        if (it == isT.end()) it = isT.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
        return it->second ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        if (layer != layer_) ++layerChanges_;
        layer_ = layer;
    }
    // Layer changes of all objects so far: unchanged means no object changed its layer.
    static std::uint64_t layerChanges() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    // Live only when it and all its parents are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return scene_; }
    Engine& engine() const;
    Handle handle() const { return handle_; }
    // Its place in the scene's creation order: a later object has a larger one.
    std::uint64_t serial() const { return serial_; }
    bool destroyed() const { return destroyed_; }

    // Marks this object (made a root if it is not one) to survive scene loads.
    void keepAcrossScenes();
    bool keptAcrossScenes() const { return kept_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), hookBitsOf<T>());
        return ref;
    }

    // A component of a registered type, by its type description (used by the loader).
    Component& addComponent(const TypeInfo& type);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentAs<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = componentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const SceneObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The hooks (HookBits) of every component this object has had; a component that goes keeps
    // its bits here, so a test of them may only ever say too much.
    std::uint32_t hooks() const { return hooks_; }

    // Calls fn on this object and its descendants depth first while fn returns true.
    template <class Fn>
    bool visit(bool includeInactive, Fn&& fn) const;

private:
    friend class Scene;
    friend class Transform;

    void attach(std::unique_ptr<Component> c, std::uint32_t hooks);
    void updateActiveInHierarchy(bool parentActive);

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::uint64_t serial_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
    bool awake_ = false;  // false while a file is being built: hooks wait for it
    Handle handle_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t hooks_ = 0;
};

}  // namespace platform

#include "platform/core/Transform.h"

namespace platform {

template <class Fn>
bool SceneObject::visit(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(*this)) return false;
    for (std::size_t i = 0; i < transform_->childCount(); ++i)
        if (!transform_->child(i).object().visit(includeInactive, fn)) return false;
    return true;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->object().getComponent<T>()) return c;
    return nullptr;
}

}  // namespace platform
