/*
 * Saves through the wrapped store first, then asks the page to copy.
 */
#include "platform/store/web/PersistingStore.h"

#include "platform/core/web/PageBridge.h"

namespace platform {

bool PersistingStore::set(std::string_view key, int value) {
    const bool saved = inner_->set(key, value);
    // Runs after a failed write too; the result reports only the inner store.
    ridgeline_page_persist();
    return saved;
}

bool PersistingStore::update(const std::function<void(StoreTransaction&)>& body) {
    const bool saved = inner_->update(body);
    ridgeline_page_persist();
    return saved;
}

}  // namespace platform
