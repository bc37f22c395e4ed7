#include "platform/store/web/PersistingStore.h"

#include "platform/core/web/PageBridge.h"

namespace platform {

void PersistingStore::set(std::string_view key, int value) {
    inner_->set(key, value);
    ridgeline_page_persist();
}

}  // namespace platform
