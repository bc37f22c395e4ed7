// The page has its window side linked in: there is no module to open.
#include "platform/render/WindowSide.h"

namespace platform {

bool openWindowModule(std::string& error) {
    error = "window: the window side is not linked in";
    return false;
}

}  // namespace platform
