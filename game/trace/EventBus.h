// Raising the game's events and listening to them.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "game/trace/Events.h"
#include "platform/core/Engine.h"
#include "platform/core/Service.h"

namespace platform {
class Component;
class Image;
}  // namespace platform

namespace game {

namespace events {
// The trace line of each traced kind, written only when the trace or a trace listener wants it.
void traceLine(platform::Engine& engine, const LevelLoaded& e);
void traceLine(platform::Engine& engine, const StateChanged& e);
void traceLine(platform::Engine& engine, const Wave& e);
void traceLine(platform::Engine& engine, const EnemyDead& e);
void traceLine(platform::Engine& engine, const EnemyState& e);
void traceLine(platform::Engine& engine, const EnemyHit& e);
void traceLine(platform::Engine& engine, const EnemyShot& e);
void traceLine(platform::Engine& engine, const ProjectileEnd& e);
void traceLine(platform::Engine& engine, const PlayerHit& e);
void traceLine(platform::Engine& engine, const Shot& e);
void traceLine(platform::Engine& engine, const ReloadRing& e);
void traceLine(platform::Engine& engine, const Hud& e);
void traceLine(platform::Engine& engine, const Shop& e);
void traceLine(platform::Engine& engine, const WeaponBar& e);
void traceLine(platform::Engine& engine, const Copter& e);
void traceLine(platform::Engine& engine, const Explosion& e);
void traceLine(platform::Engine& engine, const Camera& e);
void traceLine(platform::Engine& engine, const Screen& e);
void traceLine(platform::Engine& engine, const Bonus& e);
void traceLine(platform::Engine& engine, const Ad& e);
void traceLine(platform::Engine& engine, const Sdk& e);
void traceLine(platform::Engine& engine, const Analytics& e);
}  // namespace events

// The listeners of every kind, each with the owner that may forget it.
class EventBus : public platform::Service {
public:
    explicit EventBus(platform::Engine&) {}

    template <class E>
    void listen(const void* owner, std::function<void(const E&)> listener) {
        listenersOf(kindOf<E>()).push_back({owner, [listener = std::move(listener)](const void* e) {
                                                listener(*static_cast<const E*>(e));
                                            }});
    }
    // Drops every listener of `owner` (a component that is destroyed, say).
    void forget(const void* owner);

    template <class E>
    void dispatch(const E& event) {
        dispatch(kindOf<E>(), &event);
    }

private:
    struct Entry {
        const void* owner;
        std::function<void(const void*)> hear;
    };
    static std::size_t nextKind();
    template <class E>
    static std::size_t kindOf() {
        static const std::size_t kind = nextKind();
        return kind;
    }
    std::vector<Entry>& listenersOf(std::size_t kind);
    void dispatch(std::size_t kind, const void* event);

    std::vector<std::vector<Entry>> kinds_;
    int dispatching_ = 0;
};

// Raises `event`: its trace line first, then its listeners in the order they came.
template <class E>
void raise(platform::Engine& engine, const E& event) {
    if constexpr (!E::kType.empty()) events::traceLine(engine, event);
    if (auto* bus = engine.findService<EventBus>()) bus->dispatch(event);
}

// "reload_ring" for a ring (the avatar's or an enemy's) that shows or hides, from its own enable
// and disable hooks; a ring that goes with its destroyed owner says nothing.
void raiseReloadRing(platform::Component& ring, bool shown, const platform::Image* fill);

template <class E>
void listen(platform::Engine& engine, const void* owner, std::function<void(const E&)> listener) {
    engine.service<EventBus>().listen<E>(owner, std::move(listener));
}

}  // namespace game
