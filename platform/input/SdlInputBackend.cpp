// SDL event translation for the pointer tracker, and the event watch that feeds it.
#include "platform/input/SdlInputBackend.h"

#include <SDL.h>

#include "platform/core/Time.h"

namespace platform {

namespace {

int watch(void* self, SDL_Event* event) {
    static_cast<SdlInputBackend*>(self)->handleEvent(*event);
    return 1;
}

}  // namespace

SdlInputBackend::SdlInputBackend(const Screen& screen) : screen_(screen) { SDL_AddEventWatch(watch, this); }

SdlInputBackend::~SdlInputBackend() { SDL_DelEventWatch(watch, this); }

Vec2 SdlInputBackend::mouseToScreen(unsigned windowId, int x, int y) const {
    // Mouse positions are in window units, which differ from pixels on high-density screens.
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return {static_cast<float>(x), static_cast<float>(y)};
    return {static_cast<float>(x) * static_cast<float>(screen_.width) / static_cast<float>(w),
            static_cast<float>(y) * static_cast<float>(screen_.height) / static_cast<float>(h)};
}

void SdlInputBackend::handleEvent(const SDL_Event& e) {
    using K = PointerEvent::Kind;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
            const K kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
            const Vec2 at{e.tfinger.x * static_cast<float>(screen_.width), e.tfinger.y * static_cast<float>(screen_.height)};
            tracker_.feed({kind, static_cast<std::int64_t>(e.tfinger.fingerId), at});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            tracker_.feed({e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, 0,
                           mouseToScreen(e.button.windowID, e.button.x, e.button.y)});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            tracker_.feed({K::MouseMove, 0, mouseToScreen(e.motion.windowID, e.motion.x, e.motion.y)});
            return;
        default: return;
    }
}

PointerSample SdlInputBackend::sample(double) { return tracker_.sample(); }

}  // namespace platform
