// One laid-out UI element as the UI system sees it in a frame: where it is on the screen and
// which of the UI components it carries. Valid until the scene changes; do not keep.
#pragma once

#include "platform/ui/ScreenRect.h"

namespace platform {

class Button;
class Canvas;
class Image;
class Label;
class SceneObject;
class Slider;
class UiRect;

struct UiElement {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    UiRect* rect = nullptr;       // nullptr for the canvas object itself
    ScreenRect screenRect;        // pixels, top-left origin, y down
    float scale = 1;              // screen pixels per reference pixel (font sizes, outlines)
    Image* image = nullptr;       // each nullptr when absent or disabled
    Label* label = nullptr;
    Button* button = nullptr;
    bool hittable = false;        // takes part in pointer ray casts
};

// An element under a point, as the pointer ray cast lists it.
struct UiHit {
    SceneObject* object = nullptr;
    Button* button = nullptr;  // the button this element carries itself, or nullptr
    ScreenRect screenRect;
    bool hasButton() const { return button != nullptr; }
};

}  // namespace platform
