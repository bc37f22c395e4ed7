// The pointer ray cast over the UI: top-most first in hierarchy order, inactive objects and
// disabled or non-target graphics skipped, buttons told apart, canvases by sort order.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Builds small UI trees in an engine's scene and asks UiSystem what lies under a point. raycast
// gives the whole stack of hits, which namesAt turns into names, while buttonAt gives the one
// button a press would reach. The two are checked side by side because a hit on top can either
// pass the press to a button above it in the hierarchy or block the buttons drawn below. The last
// test repeats queries around changes, with and without a layout hold.
class UiRaycast : public ::testing::Test {
protected:
    // A rect pinned at the top-left of its parent: x, y, w, h in reference pixels.
    SceneObject& element(const std::string& name, SceneObject& parent, ScreenRect r) {
        // Equal anchors keep the rect from stretching with its parent, so size is the plain width
        // and height. With the pivot at the top-left too, offset places that corner: {100, 100,
        // 400, 200} covers x 100 to 500 and y 100 to 300 of the parent.
        SceneObject& o = engine.scene().createObject(name, &parent.transform());
        auto& rect = o.addComponent<UiRect>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.size = {r.w, r.h};
        rect.offset = {r.x, r.y};
        return o;
    }
    // With equal sort orders the order of creation decides, so the order of these calls matters to
    // a test.
    SceneObject& canvas(const std::string& name, int sortOrder = 0) {
        SceneObject& o = engine.scene().createObject(name);
        o.addComponent<Canvas>().sortOrder = sortOrder;
        return o;
    }
    // A star marks a hit that has a button: "A*" against "A".
    std::vector<std::string> namesAt(Vec2 p) {
        std::vector<std::string> out;
        for (const UiHit& h : ui().raycast(p)) out.push_back(h.object->name() + (h.hasButton() ? "*" : ""));
        return out;
    }
    UiSystem& ui() { return engine.service<UiSystem>(); }

    Engine engine;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(UiRaycast, ListsTopMostFirstAndMarksButtons) {
    SceneObject& root = canvas("Canvas");
    SceneObject& panel = element("Panel", root, {0, 0, 1080, 1920});
    panel.addComponent<Image>();
    SceneObject& a = element("A", panel, {100, 100, 400, 200});
    a.addComponent<Image>();
    a.addComponent<Button>();
    // B covers x 300 to 700 and y 150 to 350, so (350, 200) lies in both buttons while (150, 120)
    // lies in A alone.
    SceneObject& b = element("B", panel, {300, 150, 400, 200});  // later sibling: drawn over A
    b.addComponent<Image>();
    b.addComponent<Button>();
    // The position is relative to B, so the label covers exactly B's area.
    SceneObject& label = element("Label", b, {0, 0, 400, 200});
    label.addComponent<Label>().text = "Play";

    EXPECT_EQ(namesAt({350, 200}), (Names{"Label", "B*", "A*", "Panel"}));
    EXPECT_EQ(namesAt({150, 120}), (Names{"A*", "Panel"}));
    EXPECT_EQ(namesAt({900, 1000}), (Names{"Panel"}));
    EXPECT_TRUE(namesAt({-1, 5}).empty()) << "off the screen";

    // The label on top hands the press to the button above it.
    EXPECT_EQ(ui().buttonAt({350, 200}), b.getComponent<Button>());
    EXPECT_EQ(ui().buttonAt({150, 120}), a.getComponent<Button>());
    // The panel has an image but no button on itself or above it, so a press there reaches
    // nothing.
    EXPECT_EQ(ui().buttonAt({900, 1000}), nullptr);
}

TEST_F(UiRaycast, SkipsWhatCannotBeHit) {
    SceneObject& root = canvas("Canvas");
    // Every element here covers (10, 10), so whatever is missing from the list was skipped for its
    // state and not for its place.
    SceneObject& hidden = element("Hidden", root, {0, 0, 500, 500});
    hidden.addComponent<Image>();
    hidden.addComponent<Button>();
    // InHidden stays active itself; only its inactive parent takes it out.
    SceneObject& inHidden = element("InHidden", hidden, {0, 0, 500, 500});
    inHidden.addComponent<Image>();
    hidden.setActive(false);
    SceneObject& off = element("DisabledImage", root, {0, 0, 500, 500});
    off.addComponent<Image>().setEnabled(false);
    SceneObject& see = element("NotATarget", root, {0, 0, 500, 500});
    see.addComponent<Image>().raycastTarget = false;
    // A rect with neither a graphic nor a button gives no hit.
    element("NoGraphic", root, {0, 0, 500, 500});
    SceneObject& plain = element("Plain", root, {0, 0, 500, 500});
    plain.addComponent<Image>();

    EXPECT_EQ(namesAt({10, 10}), (Names{"Plain"}));
    EXPECT_EQ(ui().buttonAt({10, 10}), nullptr) << "an image without a button is not a button";

    hidden.setActive(true);
    // Plain is the last sibling and comes first. InHidden comes before Hidden because a child is
    // drawn over its parent.
    EXPECT_EQ(namesAt({10, 10}), (Names{"Plain", "InHidden", "Hidden*"}));
    EXPECT_EQ(ui().buttonAt({10, 10}), nullptr) << "the plain image on top blocks the button";
    plain.setActive(false);
    // With Plain gone, InHidden is on top. It has no button, so the press goes up to its parent's.
    EXPECT_EQ(ui().buttonAt({10, 10}), hidden.getComponent<Button>());

    hidden.getComponent<Button>()->interactable = false;
    EXPECT_EQ(ui().buttonAt({10, 10}), nullptr);
    root.setActive(false);
    EXPECT_TRUE(namesAt({10, 10}).empty()) << "an inactive canvas hides everything";
}

TEST_F(UiRaycast, CanvasesStackBySortOrderThenCreation) {
    // Created first but listed first, so sort order outranks creation. Low and LowToo share order
    // 0, and there the later one lies on top.
    SceneObject& top = canvas("Top", 5);
    SceneObject& low = canvas("Low", 0);
    SceneObject& lowToo = canvas("LowToo", 0);
    element("T", top, {0, 0, 100, 100}).addComponent<Image>();
    element("L", low, {0, 0, 100, 100}).addComponent<Image>();
    element("L2", lowToo, {0, 0, 100, 100}).addComponent<Image>();
    EXPECT_EQ(namesAt({50, 50}), (Names{"T", "L2", "L"}));

    // A canvas switched off and on again keeps its place.
    low.setActive(false);
    // Were the canvas put at the end of the list on its return, L would move above L2.
    low.setActive(true);
    EXPECT_EQ(namesAt({50, 50}), (Names{"T", "L2", "L"}));
}

TEST_F(UiRaycast, HitsFollowTheScaledLayout) {
    // Half of 1080 by 1920 in both directions, so reference lengths shrink by 0.5 on screen.
    engine.screen() = {540, 960};
    SceneObject& root = canvas("Canvas");
    element("Btn", root, {100, 100, 200, 100}).addComponent<Button>();  // 50,50 .. 150,100 on screen
    EXPECT_EQ(namesAt({60, 60}), (Names{"Btn*"})) << "a button without a graphic is hit by its rect";
    EXPECT_TRUE(namesAt({160, 60}).empty());
    // The button ends at y = 100, and that value is already outside: a rect includes its near
    // edges but not its far ones.
    EXPECT_TRUE(namesAt({60, 100}).empty()) << "the far edge belongs to the next rect";
}

// The element list is kept between queries: each change, made after a query in the same frame,
// shows in the next query.
TEST_F(UiRaycast, FollowsChangesMadeBetweenQueries) {
    // change receives the freshly built objects of its run. expected is the answer once no hold is
    // in force.
    struct Case {
        const char* what;
        std::function<void(SceneObject& root, SceneObject& panel, SceneObject& a)> change;
        Names expected;  // at (150, 150)
    };
    const std::vector<Case> cases = {
        {"a button added on top", [this](SceneObject&, SceneObject& panel, SceneObject&) {
             // Covers 120 to 220 both ways, and as a later child of the panel it lies over A.
             element("New", panel, {120, 120, 100, 100}).addComponent<Button>();
         }, {"New*", "A*", "Panel"}},
        {"a button moved out of the canvas", [](SceneObject&, SceneObject&, SceneObject& a) {
             // Without a canvas above it, the object is no longer part of the UI.
             a.transform().setParent(nullptr);
         }, {"Panel"}},
        {"a button's rect moved away", [](SceneObject&, SceneObject&, SceneObject& a) {
             // A now covers x 600 to 1000 and y 600 to 800, away from the point.
             a.getComponent<UiRect>()->offset = {600, 600};
         }, {"Panel"}},
        {"a panel hidden", [](SceneObject&, SceneObject& panel, SceneObject&) { panel.setActive(false); }, {}},
        {"a button given to the panel", [](SceneObject&, SceneObject& panel, SceneObject&) {
             panel.addComponent<Button>();
         }, {"A*", "Panel*"}},
        {"a button switched off", [](SceneObject&, SceneObject&, SceneObject& a) {
             // Only the star goes: A's image is still a target and keeps A in the list.
             a.getComponent<Button>()->setEnabled(false);
         }, {"A", "Panel"}},
        {"a graphic no longer a target", [](SceneObject&, SceneObject& panel, SceneObject&) {
             // The panel drops out alone, as the flag does not reach its children.
             panel.getComponent<Image>()->raycastTarget = false;
         }, {"A*"}},
        {"a canvas laid over it", [this](SceneObject&, SceneObject&, SceneObject&) {
             element("Cover", canvas("Over", 1), {0, 0, 1080, 1920}).addComponent<Image>();
         }, {"Cover", "A*", "Panel"}},
        {"the canvas switched off", [](SceneObject& root, SceneObject&, SceneObject&) {
             // This disables the Canvas component while its object stays active, and the elements
             // under it vanish all the same.
             root.getComponent<Canvas>()->setEnabled(false);
         }, {}},
    };
    // Under a layout hold the answers stay those of the hold's first walk, and follow the change
    // once the hold ends.
    for (const bool held : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (held ? ", under a hold" : ""));
            // All cases share one engine, so the objects of the case before have to go first.
            // References to them must not be used afterwards.
            engine.scene().clearAll();
            SceneObject& root = canvas("Canvas");
            SceneObject& panel = element("Panel", root, {0, 0, 1080, 1920});
            panel.addComponent<Image>();
            SceneObject& a = element("A", panel, {100, 100, 400, 200});
            a.addComponent<Image>();
            a.addComponent<Button>();
            {
                // The optional lets one block serve both runs. It is destroyed at the closing
                // brace, so the hold ends before the last check.
                std::optional<UiSystem::LayoutHold> hold;
                if (held) hold.emplace(ui());
                // This query has to come before the change: it fills the kept list that the change
                // must then make stale.
                ASSERT_EQ(namesAt({150, 150}), (Names{"A*", "Panel"}));
                c.change(root, panel, a);
                if (held) {
                    // The change has been made, but under the hold the first walk's answer still
                    // stands.
                    EXPECT_EQ(namesAt({150, 150}), (Names{"A*", "Panel"}));
                }
            }
            EXPECT_EQ(namesAt({150, 150}), c.expected);
        }
    }
}
