#include "platform/core/Handle.h"

namespace platform {

// Never destroyed: components held by other statics (the registry's prototypes) release their
// handles during static destruction, after a function-local table would already be gone.
std::vector<HandleTable::Slot>& HandleTable::slots() {
    static auto* s = new std::vector<Slot>;
    return *s;
}

std::vector<std::uint32_t>& HandleTable::freeSlots() {
    static auto* f = new std::vector<std::uint32_t>;
    return *f;
}

Handle HandleTable::acquire(void* target) {
    auto& s = slots();
    auto& f = freeSlots();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.emplace_back();
    }
    s[index].target = target;
    return Handle{index, s[index].generation};
}

void HandleTable::release(Handle h) {
    auto& s = slots();
    if (h.index >= s.size() || s[h.index].generation != h.generation) return;
    s[h.index].target = nullptr;
    // Skip 0 on wrap-around so the null handle never resolves.
    if (++s[h.index].generation == 0) s[h.index].generation = 1;
    freeSlots().push_back(h.index);
}

}  // namespace platform
