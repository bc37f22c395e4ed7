// Files meant to outlive the run (the settings file, baked navigation meshes) changed. A web page
// keeps its files in memory and copies them to the browser's storage when told; a desktop's files
// are on disk already, so there it does nothing.
#pragma once

namespace platform {

void keptFilesChanged();

}  // namespace platform
