// The listeners of the game's events, by kind.
#include "game/trace/EventBus.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace game {

std::size_t EventBus::nextKind() {
    static std::size_t count = 0;
    return count++;
}

std::vector<EventBus::Entry>& EventBus::listenersOf(std::size_t kind) {
    if (kinds_.size() <= kind) kinds_.resize(kind + 1);
    return kinds_[kind];
}

void EventBus::forget(const void* owner) {
    for (auto& entries : kinds_)
        for (Entry& e : entries)
            if (e.owner == owner) e.hear = nullptr;
    if (dispatching_ > 0) return;  // emptied entries go once no dispatch walks the lists
    for (auto& entries : kinds_)
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.hear; }),
                      entries.end());
}

void EventBus::dispatch(std::size_t kind, const void* event) {
    if (kind >= kinds_.size()) return;
    ++dispatching_;
    // By index over a fixed count: a listener may add another, which hears the next event.
    const std::size_t n = kinds_[kind].size();
    for (std::size_t i = 0; i < n; ++i)
        if (const auto hear = kinds_[kind][i].hear) hear(event);
    --dispatching_;
}

void raiseReloadRing(platform::Component& ring, bool shown, const platform::Image* fill) {
    if (ring.object().destroyed()) return;
    raise(ring.engine(), events::ReloadRing{&ring.object(), shown, fill ? fill->fillAmount() : 0.0f});
}

}  // namespace game
