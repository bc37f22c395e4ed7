// Rect layout: anchors, pivots, offsets and stretch margins, at the reference screen and at
// other screen sizes, through the pure arithmetic and through nested UiRect components.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

void expectRect(const ScreenRect& r, const ScreenRect& e) {
    EXPECT_NEAR(r.x, e.x, 1e-3f);
    EXPECT_NEAR(r.y, e.y, 1e-3f);
    EXPECT_NEAR(r.w, e.w, 1e-3f);
    EXPECT_NEAR(r.h, e.h, 1e-3f);
}

// Equal anchors make a single point, so size is the full width and height. Where the two anchors
// differ, as in the stretched cases, size is added to the span between them instead, and a
// negative size acts as a margin.
RectPlacement pinned(Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 offset) { return {anchor, anchor, pivot, size, offset}; }

}  // namespace

TEST(UiLayout, AnchorsPivotsAndOffsetsAtTwoScales) {
    struct Case {
        const char* name;
        RectPlacement placement;
        ScreenRect atFull;  // 1080 x 1920, scale 1
        ScreenRect atHalf;  // 540 x 960, scale 0.5
    };
    // Coordinates start at the top left and y grows downwards. An edge lies at anchor point +
    // offset - pivot * size: for the bottom-right case 1080 - 20 - 200 = 860 and 1920 - 30 - 100 =
    // 1790. Stretched with a size of -80, the width is 1080 - 80 = 1000, and the centred pivot
    // splits the rest into 40 on each side.
    const Case cases[] = {
        {"centred", pinned({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}),
         {440, 910, 200, 100}, {220, 455, 100, 50}},
        {"top-left corner, pivot top-left, offset in", pinned({0, 0}, {0, 0}, {200, 100}, {20, 30}),
         {20, 30, 200, 100}, {10, 15, 100, 50}},
        {"bottom-right corner, pivot bottom-right, offset in",
         pinned({1, 1}, {1, 1}, {200, 100}, {-20, -30}), {860, 1790, 200, 100}, {430, 895, 100, 50}},
        {"top centre, pivot at its top", pinned({0.5f, 0}, {0.5f, 0}, {300, 80}, {0, 40}),
         {390, 40, 300, 80}, {195, 20, 150, 40}},
        {"stretched both ways with 40 px margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -80}, {0, 0}},
         {40, 40, 1000, 1840}, {20, 20, 500, 920}},
        {"stretched across the bottom, 150 tall", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}},
         {0, 1770, 1080, 150}, {0, 885, 540, 75}},
    };
    const ScreenRect full{0, 0, 1080, 1920}, half{0, 0, 540, 960};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(layoutRect(full, c.placement, canvasScale(1080, 1920, {1080, 1920}, 0)), c.atFull);
        // Scale applies to size and offset, while anchors follow the real parent rect. The
        // bottom-right case gives 540 - 10 - 100 = 430.
        expectRect(layoutRect(half, c.placement, canvasScale(540, 960, {1080, 1920}, 0)), c.atHalf);
    }
}

TEST(UiLayout, CanvasScaleFollowsWidthHeightOrABlend) {
    const Vec2 ref{1080, 1920};
    EXPECT_FLOAT_EQ(canvasScale(1080, 1920, ref, 0), 1);
    EXPECT_FLOAT_EQ(canvasScale(540, 960, ref, 0), 0.5f);
    EXPECT_FLOAT_EQ(canvasScale(1080, 2400, ref, 0), 1) << "a taller phone keeps the width";
    // The last argument chooses the side to follow: 0 takes the width ratio, 1 the height ratio,
    // here 2400 / 1920 = 1.25.
    EXPECT_FLOAT_EQ(canvasScale(1080, 2400, ref, 1), 1.25f);
    // The width ratio is 2 and the height ratio 0.5. The even blend must give 1, their geometric
    // mean; a plain average would give 1.25.
    EXPECT_NEAR(canvasScale(2160, 960, ref, 0.5f), 1, 1e-5f) << "twice as wide and half as tall";
    EXPECT_FLOAT_EQ(canvasScale(0, 960, ref, 0), 1) << "no screen yet: no scaling";
}

TEST(UiLayout, NestedRectsFollowTheScreenSize) {
    Engine engine;
    SceneObject& root = engine.scene().createObject("Canvas");
    root.addComponent<Canvas>();
    SceneObject& bar = engine.scene().createObject("Bar", &root.transform());
    auto& barRect = bar.addComponent<UiRect>();
    barRect.anchorMin = {0, 0};
    barRect.anchorMax = {1, 0};
    barRect.pivot = {0.5f, 0};
    barRect.size = {-40, 200};
    barRect.offset = {0, 20};
    // A plain object between two elements passes the rect through.
    SceneObject& group = engine.scene().createObject("Group", &bar.transform());
    SceneObject& icon = engine.scene().createObject("Icon", &group.transform());
    auto& iconRect = icon.addComponent<UiRect>();
    iconRect.anchorMin = iconRect.anchorMax = {1, 0.5f};
    iconRect.pivot = {1, 0.5f};
    iconRect.size = {100, 100};
    iconRect.offset = {-10, 0};

    // The bar is 1080 - 40 = 1040 wide and centred, so it starts at 20 and ends at 1060. The icon
    // hangs 10 inside that right edge: 1060 - 10 - 100 = 950, and vertically 20 + 100 - 50 = 70.
    expectRect(barRect.screenRect(), {20, 20, 1040, 200});
    expectRect(iconRect.screenRect(), {950, 70, 100, 100});

    // No frame is run after the change, so screenRect must work from the current screen size
    // instead of a rect kept from an earlier layout.
    engine.screen() = {540, 1200};  // scale 0.5 by width; the extra height goes below
    expectRect(barRect.screenRect(), {10, 10, 520, 100});
    expectRect(iconRect.screenRect(), {475, 35, 50, 50});
}
