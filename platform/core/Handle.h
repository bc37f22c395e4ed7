// Weak handles: a slot index plus a generation, so a handle to a destroyed target reads empty
// instead of pointing at reused memory.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never issued: the null handle
    friend bool operator==(const Handle&, const Handle&) = default;
};

// One table per process: handles resolve without an engine at hand. All game code runs on the
// main thread, so the table is not locked.
class HandleTable {
public:
    static Handle acquire(void* target);
    static void release(Handle h);
    static void* resolve(Handle h) {
        auto& s = slots();
        if (h.index >= s.size() || s[h.index].generation != h.generation) return nullptr;
        return s[h.index].target;
    }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeSlots();
};

}  // namespace platform
