// The UI system (engine.service<UiSystem>()): lays out the canvases, answers pointer ray casts,
// drives buttons from the primary pointer, and queues the immediate-mode texture draws of the
// GUI pass for the renderer.
//
// Frame use: in the Input phase last frame's texture draws are cleared; in the BeforeUpdate
// phase a pointer press over a button arms it and the release over the same button runs its
// action (before any component's onUpdate sees the frame); onGui hooks queue texture draws,
// which the renderer reads in the Render phase through textureDraws(), in call order, on top of
// every canvas. Headless nothing draws, but layout, ray casts and buttons work the same.
//
// Texture names are resource paths under assets/ without ".png": "sprites/crosshair" is the
// file assets/sprites/crosshair.png.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/math/Math.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/TextureSize.h"
#include "platform/ui/UiElement.h"

namespace platform {

class Button;
class Canvas;
class Engine;
class Image;
class Label;
class SceneObject;
class UiRect;

struct TextureDraw {
    ScreenRect rect;
    std::string texture;
};

class UiSystem : public Service {
public:
    explicit UiSystem(Engine& engine);

    int screenWidth() const;
    int screenHeight() const;

    // Every live element of every canvas in draw order: canvases by sort order, then each
    // canvas's hierarchy depth first, a parent before its children, later siblings on top.
    std::vector<UiElement> elements() const;
    // The hittable elements under a screen point (pixels, top-left origin), top-most first.
    // Inactive objects, disabled graphics and elements outside any canvas do not count.
    std::vector<UiHit> raycast(Vec2 screenPoint) const;
    // The button a press at this point goes to: the top-most hit element's own button or its
    // nearest ancestor's, when interactable; nullptr otherwise.
    Button* buttonAt(Vec2 screenPoint) const;

    // While the returned hold lives, ray casts (buttonAt's too) answer from one walk of the UI
    // made at the first of them: for a reader that asks many questions and changes nothing in
    // between (the autoplay bot looking at the screen). Holds nest.
    class LayoutHold {
    public:
        explicit LayoutHold(const UiSystem& ui) : ui_(ui) { ++ui_.holds_; }
        ~LayoutHold() {
            if (--ui_.holds_ == 0) ui_.held_.reset();
        }
        LayoutHold(const LayoutHold&) = delete;
        LayoutHold& operator=(const LayoutHold&) = delete;

    private:
        const UiSystem& ui_;
    };
    LayoutHold holdLayout() const { return LayoutHold(*this); }

    // Immediate-mode draw, for onGui hooks: `texture` stretched over `rect` (pixels).
    void drawTexture(ScreenRect rect, std::string_view texture);
    const std::vector<TextureDraw>& textureDraws() const { return draws_; }
    // The texture file's size in pixels (read once, then cached); nullopt when it is missing.
    std::optional<TextureSize> textureSize(std::string_view texture);

    void onPhase(FramePhase phase, Engine& engine) override;

    // Called after a button's action ran from the pointer (the game plays its click there); the
    // action may have removed the button by then. An empty function removes the observer.
    void setClickObserver(std::function<void()> observer) { clickObserver_ = std::move(observer); }

    // Canvases register while enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    // One object of a canvas's hierarchy with the UI components it carries, enabled or not:
    // what changes only when the scene's structure does. Activity, enabled flags and layout are
    // read live at each query, so a panel shown or a rect moved within a frame counts at once.
    struct Node {
        SceneObject* object = nullptr;
        UiRect* rect = nullptr;
        Image* image = nullptr;
        Label* label = nullptr;
        Button* button = nullptr;
        std::size_t parent = 0;  // the node whose rect this one lays out in
        std::size_t end = 0;     // one past this node's last descendant
    };
    struct Tree {
        Canvas* canvas = nullptr;
        bool nested = false;  // inside another canvas, which lays it out
        std::vector<Node> nodes;
    };
    const std::vector<Tree>& trees() const;
    // Calls fn(element) for every live element in draw order (see elements()).
    template <class Fn>
    void forEachElement(Fn&& fn) const;
    template <class Fn>
    void walkElements(Fn&& fn) const;
    void handlePointer();

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    mutable std::vector<Tree> trees_;
    mutable std::uint64_t treesGeneration_ = 0;
    mutable bool treesValid_ = false;
    mutable std::vector<ScreenRect> rects_;  // walkElements' layout, kept for its capacity
    mutable std::vector<const Tree*> roots_;  // walkElements' canvases, likewise
    mutable int holds_ = 0;
    mutable std::optional<std::vector<UiElement>> held_;  // the walk under a hold
    std::uint64_t nextSerial_ = 1;
    std::vector<TextureDraw> draws_;
    std::map<std::string, std::optional<TextureSize>, std::less<>> sizes_;
    Ref<Button> armed_;  // pressed this gesture, waiting for the release
    std::function<void()> clickObserver_;
};

}  // namespace platform
