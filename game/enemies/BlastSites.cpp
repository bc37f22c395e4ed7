// The list of explosive objects and detonators, pruned of destroyed ones as it is read.
#include "game/enemies/BlastSites.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace game {

void BlastSites::add(platform::Component& site) { sites_.emplace_back(site); }

std::vector<platform::SceneObject*> BlastSites::objects() {
    std::erase_if(sites_, [](const platform::Ref<platform::Component>& r) { return !r; });
    std::vector<platform::SceneObject*> out;
    for (const auto& r : sites_)
        if (!r->object().destroyed()) out.push_back(&r->object());
    std::sort(out.begin(), out.end(), [](const platform::SceneObject* a, const platform::SceneObject* b) {
        return a->serial() < b->serial();
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace game
