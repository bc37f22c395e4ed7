// The window's pointer input: SDL finger and mouse events become the engine's pointer samples.
//
// The backend watches SDL's event queue (an event watch, added when it is made and removed when
// it goes), so it sees every event that the window's event loop pumps without that loop having
// to pass them on; an event filter that drops events hides them from it too. The window code
// installs it:
//   engine.service<Input>().setBackend(std::make_unique<SdlInputBackend>(engine.screen()));
// Positions are in the pixels of the game's picture (the engine's screen, which may sit between
// bars in the window). Mouse events that SDL makes up
// from touches, and finger events it makes up from the mouse, are dropped, so nothing counts
// twice. Include this only from window code: game code has no business with SDL events.
#pragma once

#include "platform/core/Input.h"
#include "platform/input/PointerTracker.h"

union SDL_Event;

namespace platform {

struct Screen;

class SdlInputBackend : public InputBackend {
public:
    explicit SdlInputBackend(const Screen& screen);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Takes one SDL event (the event watch calls this; tests may too).
    void handleEvent(const SDL_Event& event);
    PointerSample sample(double now) override;

private:
    // A mouse position in window units, or a touch's (0 to 1 across the window), in the game's
    // picture's pixels.
    Vec2 toScreen(unsigned windowId, float x, float y, bool normalised) const;

    const Screen& screen_;
    PointerTracker tracker_;
};

}  // namespace platform
