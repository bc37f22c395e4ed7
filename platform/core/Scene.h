// Scene: owns the scene objects, runs their lifecycle hooks in creation order and applies
// destructions at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    // A new object, awake at once (components added to it run their creation hooks as added).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    // An object for a file being built: no hooks run until wake().
    SceneObject& createDormant(std::string name);
    // Runs the creation and enable hooks of freshly built objects, components in the given order.
    void wake(const std::vector<SceneObject*>& objects, const std::vector<Component*>& order);

    // Deferred to the end of the frame in which `delay` seconds have passed.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component);
    // Destroys every object not kept across scene loads, at once (hooks run).
    void clearForLoad();
    // Destroys everything at once (hooks run); used at shutdown.
    void clearAll();

    // Live objects in creation order.
    std::vector<SceneObject*> objects() const;
    std::vector<SceneObject*> roots() const;
    SceneObject* findByName(std::string_view name) const;
    // A '/'-separated path from a root, e.g. "Canvas/StartMenu/Play".
    SceneObject* findByPath(std::string_view path) const;
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;

    // Frame passes, called by Engine::step in order.
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void runGui();
    void runDestructions();

    // Object and component bookkeeping (called by SceneObject and Component).
    void componentAttached(Component& c);
    void objectActivated(SceneObject& o);
    void objectDeactivated(SceneObject& o);
    void componentEnabledChanged(Component& c);
    // The list of moved followed transforms (see Transform::follow): Transform adds to it, and
    // the follower takes the live ones, in the order they first moved, leaving it empty.
    void transformMoved(Transform& t) { moved_.push_back(t.handle()); }
    void takeMovedTransforms(std::vector<Transform*>& out);
    // Counts changes to the shape of the scene's UI: an object parented, unparented or destroyed,
    // or a component added or destroyed, where the object or one of its parents lays out UI.
    // Unchanged means the UI hierarchies and their component lists are as they were, so what was
    // derived from them (the UI element tree) still holds.
    std::uint64_t uiGeneration() const { return uiGeneration_; }
    // Called by Transform and the scene itself before such a change at `o`.
    void structureChanged(const SceneObject& o);

private:
    struct PendingDestroy {
        Handle object;
        Handle component;
        double at;
    };
    void makeLive(Component& c);
    void makeDormant(Component& c);
    void createHook(Component& c);
    void destroyNow(SceneObject& o);
    void destroyComponentNow(Component& c);
    void forget(Component& c);
    void compactLists();

    Engine& engine_;
    std::uint64_t uiGeneration_ = 0;
    std::uint64_t serials_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> updates_, lateUpdates_, guis_, starts_;
    std::vector<PendingDestroy> pending_;
    std::vector<Handle> moved_;
    bool listsDirty_ = false;
    bool objectsDirty_ = false;
};

}  // namespace platform
