/*
 * Hands each write to the wrapped store first and asks the page to persist only once that returns,
 * so a write that throws requests no copy.
 */
#include "platform/store/web/PersistingStore.h"

#include "platform/core/web/PageBridge.h"

namespace platform {

void PersistingStore::set(std::string_view key, int value) {
    inner_->set(key, value);
    ridgeline_page_persist();
}

void PersistingStore::update(const std::function<void(StoreTransaction&)>& body) {
    inner_->update(body);
    ridgeline_page_persist();
}

}  // namespace platform
