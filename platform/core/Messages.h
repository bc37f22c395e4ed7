// Typed messages up the parent chain: every component on the object and its ancestors that
// implements the receiver interface is called, nearest first, enabled or not (inactive objects
// are passed over); no receiver is required.
#pragma once

#include "platform/core/SceneObject.h"

namespace platform {

template <class Receiver, class Fn>
int sendUpwards(SceneObject& from, Fn&& fn) {
    int calls = 0;
    for (Transform* t = &from.transform(); t; t = t->parent()) {
        SceneObject& o = t->object();
        if (!o.activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component* c = o.components()[i].get();
            if (auto* r = dynamic_cast<Receiver*>(c)) {
                fn(*r);
                ++calls;
            }
        }
    }
    return calls;
}

}  // namespace platform
