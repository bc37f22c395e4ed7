// Component: the base of every behaviour attached to a scene object. Override only the hooks
// you need; the engine calls them in a fixed order each frame (see Engine::step).
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/core/Handle.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class Collider;
class Engine;
class SceneObject;
class Transform;

// Which hooks a type overrides, found at compile time so the frame passes skip the rest.
enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookGui = 1u << 2,
    kHookStart = 1u << 3,
    kHookTriggerContact = 1u << 4,
    // Also hears touches between two triggers: a type says so with
    // `static constexpr bool kContactsWithTriggers = true;`. Without it on either side, two
    // triggers are never paired.
    kHookTriggerPairs = 1u << 5,
    // Lays out UI (a canvas, a rect): a type says so with `static constexpr bool kShapesUi = true;`.
    // Changes in or under an object carrying one count toward the scene's UI generation.
    kHookShapesUi = 1u << 6,
};

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active together with all of the object's parents.
    bool isActiveAndEnabled() const;

    // Runs the routine's first step at once; the routine stops when this component or its
    // object is destroyed, or the object is deactivated.
    void startRoutine(Routine routine);
    void stopRoutines();
    // Calls the operation registered under `name` for this component's type after `seconds`.
    void invoke(std::string_view name, float seconds);

    // Hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onTriggerContact(Collider& /*other*/) {}
    virtual void onGui() {}
    virtual void onDestroy() {}

    Handle handle() const { return handle_; }
    std::uint32_t hooks() const { return hooks_; }  // HookBits of its type

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object_ = nullptr;
    Handle handle_;
    std::uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;   // onCreate has run
    bool live_ = false;      // onEnable has run and onDisable has not since
    bool started_ = false;   // onStart has run
    bool startQueued_ = false;
    bool destroyed_ = false; // marked for destruction
};

template <class T>
constexpr std::uint32_t hookBitsOf() {
    std::uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) bits |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>)
        bits |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) bits |= kHookGui;
    if constexpr (!std::is_same_v<decltype(&T::onStart), void (Component::*)()>) bits |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerContact), void (Component::*)(Collider&)>)
        bits |= kHookTriggerContact;
    if constexpr (requires { T::kContactsWithTriggers; }) {
        if constexpr (T::kContactsWithTriggers) bits |= kHookTriggerPairs | kHookTriggerContact;
    }
    if constexpr (requires { T::kShapesUi; }) {
        if constexpr (T::kShapesUi) bits |= kHookShapesUi;
    }
    return bits;
}

}  // namespace platform
