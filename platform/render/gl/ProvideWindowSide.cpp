// The window side hands its parts to the engine as soon as it is loaded: at the program's start
// where it is linked in, when the module is opened on the desktop.
#include "platform/audio/SdlAudioBackend.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/render/WindowSide.h"
#include "platform/render/gl/GlBackend.h"

namespace platform {
namespace {

std::unique_ptr<AudioBackend> openAudio(const Log& log) { return SdlAudioBackend::open(log); }
std::unique_ptr<InputBackend> makeInput(const Screen& screen) { return std::make_unique<SdlInputBackend>(screen); }

constexpr WindowSide kSide{&GlBackend::open, &openAudio, &makeInput};
[[maybe_unused]] const bool provided = (provideWindowSide(kSide), true);

}  // namespace
}  // namespace platform
