/*
 * Ties a component to its object, scene and engine. A handle is acquired on construction and
 * released on destruction; everything else goes through object_ unchecked, so the owner must be
 * set first. Routines and delayed calls are handed to the engine's scheduler with this component
 * as their owner, which is how stopRoutines finds them.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

Component::Component() { handle_ = HandleTable::acquire(this); }

Component::~Component() { HandleTable::release(handle_); }

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the scene is told, so code reacting to the change already sees the new value.
    enabled_ = enabled;
    object_->scene().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::startRoutine(Routine routine) {
    engine().routines().start(std::move(routine), *this);
}

void Component::stopRoutines() { engine().routines().stopFor(*this); }

void Component::invoke(std::string_view name, float seconds) {
    const Operation* op = Registry::instance().findOperation(*this, name);
    if (!op) {
        engine().log().line("invoke: " + Registry::instance().typeName(*this) +
                            " has no operation named \"" + std::string(name) + "\"");
        return;
    }
    if (!op->call) {
        engine().log().line("invoke: " + Registry::instance().typeName(*this) + "." + std::string(name) +
                            " takes a number and cannot be called by name");
        return;
    }
    // The operation is looked up when invoke is called, so a bad name is logged at once rather
    // than after the delay.
    engine().routines().delay(seconds, *this, [this, fn = op->call] { fn(*this); });
}

}  // namespace platform
