// In a page the kept files live in memory until the page copies them to the browser's storage.
#include "platform/core/KeptFiles.h"
#include "platform/core/web/PageBridge.h"

namespace platform {

void keptFilesChanged() { ridgeline_page_persist(); }

}  // namespace platform
