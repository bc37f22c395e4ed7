// BlastSites (engine.service<BlastSites>()): the explosive objects and kill-zone detonators
// created so far, each adding itself when it is created, so what looks for them (the bot) does
// not scan the whole scene.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace platform {
class Component;
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

class BlastSites : public platform::Service {
public:
    explicit BlastSites(platform::Engine&) {}

    void add(platform::Component& site);
    // The objects carrying a live site, each once, in the order the scene created them; inactive
    // ones included (they may be shown again).
    std::vector<platform::SceneObject*> objects();

private:
    std::vector<platform::Ref<platform::Component>> sites_;
};

}  // namespace game
