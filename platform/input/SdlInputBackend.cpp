// SDL event translation for the pointer tracker, and the event watch that feeds it.
#include "platform/input/SdlInputBackend.h"

#include <SDL.h>

#include "platform/core/Time.h"

namespace platform {

namespace {

// Hands SDL's events to the backend through a plain callback, with the backend itself as the user
// pointer. handleEvent drops what does not count, converts the position to picture pixels and
// feeds the tracker, from which sample later draws one state per frame. The watch holds the
// object's bare address, so the destructor removes it with the same function and pointer that
// added it.
int watch(void* self, SDL_Event* event) {
    static_cast<SdlInputBackend*>(self)->handleEvent(*event);
    return 1;
}

}  // namespace

SdlInputBackend::SdlInputBackend(const Screen& screen) : screen_(screen) { SDL_AddEventWatch(watch, this); }

SdlInputBackend::~SdlInputBackend() { SDL_DelEventWatch(watch, this); }

Vec2 SdlInputBackend::toScreen(unsigned windowId, float x, float y, bool normalised) const {
    // Window units differ from drawable pixels on high-density screens; the game's picture may
    // sit between bars (a landscape window), so positions count from its corner.
    int w = 0, h = 0, dw = 0, dh = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    // Without a window or with a zero size there is no ratio to divide by: a touch is scaled by
    // the screen's size, a mouse position passes unchanged.
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) {
        if (normalised) return {x * static_cast<float>(screen_.width), y * static_cast<float>(screen_.height)};
        return {x, y};
    }
    // Both kinds go through drawable pixels. In a window 400 wide with 800 drawable pixels and a
    // picture starting at 100, mouse x 150 and touch x 0.375 both become 300, then 200.
    const float px = normalised ? x * static_cast<float>(dw) : x * static_cast<float>(dw) / static_cast<float>(w);
    const float py = normalised ? y * static_cast<float>(dh) : y * static_cast<float>(dh) / static_cast<float>(h);
    return {px - static_cast<float>(screen_.left), py - static_cast<float>(screen_.top)};
}

void SdlInputBackend::handleEvent(const SDL_Event& e) {
    using K = PointerEvent::Kind;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
            const K kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
            const Vec2 at = toScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            tracker_.feed({kind, static_cast<std::int64_t>(e.tfinger.fingerId), at});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A press SDL derived from a finger has already arrived as a finger event.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            tracker_.feed({e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, 0,
                           toScreen(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y), false)});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            tracker_.feed({K::MouseMove, 0, toScreen(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false)});
            return;
        default: return;
    }
}

PointerSample SdlInputBackend::sample(double) { return tracker_.sample(); }

}  // namespace platform
