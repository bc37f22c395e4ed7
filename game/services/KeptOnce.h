// The rule of the components that outlive scene loads: the first one created stays for the run,
// and the copies that come with each reloaded scene remove their own object at creation.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace game {

// At `self`'s creation: true when it is the only live T and now kept across scene loads; false
// when another is live, and `self`'s object is on its way out.
template <class T>
bool KeepFirstInstance(T& self) {
    int live = 0;
    for (platform::SceneObject* o : self.engine().scene().objects())
        for (T* c : o->template getComponents<T>())
            if (c->isActiveAndEnabled()) ++live;
    if (live >= 2) {
        self.engine().destroy(self.object());
        return false;
    }
    self.object().keepAcrossScenes();
    return true;
}

}  // namespace game
