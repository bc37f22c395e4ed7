// MemoryStore: an ordered map with lookup by string_view.
#include "platform/store/MemoryStore.h"

namespace platform {

int MemoryStore::get(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryStore::set(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

bool MemoryStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

}  // namespace platform
