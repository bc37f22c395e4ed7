// Where the window side is kept once it has handed itself over.
#include "platform/render/WindowSide.h"

namespace platform {
namespace {

const WindowSide* provided = nullptr;
bool opened = false;
std::string openFailure;

}  // namespace

void provideWindowSide(const WindowSide& side) { provided = &side; }

const WindowSide* windowSide(std::string* error) {
    if (!provided && !opened) {
        opened = true;
        if (openWindowModule(openFailure) && !provided) openFailure = "the window module provided no window side";
    }
    if (!provided && error) *error = openFailure;
    return provided;
}

}  // namespace platform
