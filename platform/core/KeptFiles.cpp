#include "platform/core/KeptFiles.h"

namespace platform {

void keptFilesChanged() {}

}  // namespace platform
