// Widgets end to end: fills and sliders clamp, buttons fire on press and release over them
// through the input service, scene files bind button operations, GUI texture draws queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// A component with operations for buttons to call.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
    void Hide() { object().setActive(false); }
    // Gives the methods the names under which scene files refer to them, such as "op": "Hide" in
    // the file test below. Renaming one here breaks the files that use it.
    static void describe(Fields<ClickCounter>& f) {
        f.op("Count", &ClickCounter::Count);
        f.op("Hide", &ClickCounter::Hide);
    }
};
RIDGELINE_COMPONENT(ClickCounter)

// Draws a texture in the GUI pass every frame.
class GuiDrawer : public Component {
public:
    // The rect is centred on the 1080 x 1920 screen: 508 + 32 = 540 and 928 + 32 = 960. Nothing is
    // kept between frames, so the draw has to be queued again in every GUI pass.
    void onGui() override { engine().service<UiSystem>().drawTexture({508, 928, 64, 64}, "sprites/crosshair"); }
};

}  // namespace

TEST(UiWidgets, FillsAndSlidersStayWithinZeroToOne) {
    Engine engine;
    SceneObject& o = engine.scene().createObject("Bar");
    auto& fill = o.addComponent<Image>();
    auto& slider = o.addComponent<Slider>();
    slider.fill = &fill;
    // Covers values below, on, between and above the limits. For 1.5 both setters must store 1,
    // and the slider must hand its fill the clamped value.
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {40, 1}};
    for (auto [in, out] : cases) {
        SCOPED_TRACE(in);
        fill.setFillAmount(in);
        EXPECT_FLOAT_EQ(fill.fillAmount(), out);
        slider.setValue(in);
        EXPECT_FLOAT_EQ(slider.value(), out);
        EXPECT_FLOAT_EQ(fill.fillAmount(), out) << "the slider's fill follows its value";
    }
}

TEST(UiWidgets, FileValuesAreClampedAndSlidersShowThem) {
    Engine engine;
    std::string error;
    // The slider names "#fill" before that object appears in the list, so references must be
    // resolved across the whole file and not in reading order. The file also gives the image 0.9,
    // which the slider's 0.25 must override.
    auto t = engine.loader().compileText(R"({"objects": [
        {"id": "hp", "components": [
            {"type": "Slider", "fill": "#fill", "value": 0.25}]},
        {"id": "fill", "components": [
            {"type": "Image", "fillAmount": 0.9, "fillMethod": "Horizontal", "fillOrigin": "Right"}]},
        {"id": "over", "components": [{"type": "Slider", "value": -2}]}
    ]})", "ui-fixture", true, &error);
    ASSERT_TRUE(t) << error;
    engine.instantiate(*t);
    Slider* hp = nullptr;
    Slider* over = nullptr;
    for (SceneObject* o : engine.scene().objects())
        if (auto* s = o->getComponent<Slider>()) (s->fill ? hp : over) = s;
    ASSERT_TRUE(hp && over);
    const Image& fill = *hp->fill;
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f) << "the slider set its fill at creation";
    EXPECT_EQ(fill.fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(fill.fillOrigin, FillOrigin::Right);
    EXPECT_FLOAT_EQ(over->value(), 0);
}

TEST(UiWidgets, FileFillAmountsAreClamped) {
    Engine engine;
    std::string error;
    auto t = engine.loader().compileText(
        R"({"objects": [{"id": "a", "components": [{"type": "Image", "fillAmount": 3}]}]})", "ui-fixture",
        true, &error);
    ASSERT_TRUE(t) << error;
    // The amount of 3 comes from the file and not from a call to setFillAmount in this test, so
    // loading needs the same clamp to 1 as the setter.
    EXPECT_FLOAT_EQ(engine.instantiate(*t)->getComponent<Image>()->fillAmount(), 1);
}

// Wires one button to a ClickCounter in code and feeds it a scripted pointer. A test first queues
// timed gestures and then runs the engine past them. The raw pointers refer to objects the engine
// owns, so they must not be used after it is gone.
class UiButtons : public ::testing::Test {
protected:
    UiButtons() {
        SceneObject& root = engine.scene().createObject("Canvas");
        root.addComponent<Canvas>();
        SceneObject& b = engine.scene().createObject("Play", &root.transform());
        auto& rect = b.addComponent<UiRect>();
        rect.size = {400, 200};  // centred: 340,860 .. 740,1060
        b.addComponent<Image>();
        button = &b.addComponent<Button>();
        counter = &b.addComponent<ClickCounter>();
        button->action.target = counter;
        // The action passes its target as a plain Component, and the static cast does no check:
        // target must stay a ClickCounter as long as this function is set.
        button->action.call = [](Component& c) { static_cast<ClickCounter&>(c).Count(); };
        auto script = std::make_unique<ScriptedInput>();
        // Taken before the move below, which hands ownership to the Input service and leaves
        // script empty. The tests use this pointer to add gestures afterwards.
        input = script.get();
        engine.service<Input>().setBackend(std::move(script));
    }
    Engine engine;
    Button* button = nullptr;
    ClickCounter* counter = nullptr;
    ScriptedInput* input = nullptr;
};

TEST_F(UiButtons, FiresOnceOnPressAndReleaseOverIt) {
    input->press(0.05, {500, 900});
    input->release(0.2);
    // Times count in seconds from the engine's start. Stopping at 0.1 falls between the press at
    // 0.05 and the release at 0.2, which makes the held state visible; the next run goes on to
    // 0.4.
    engine.runFor(0.1);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(counter->clicks, 0) << "a press alone does nothing";
    engine.runFor(0.3);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(UiButtons, DoesNotFireWhenTheGestureLeavesOrStartsElsewhere) {
    input->press(0.05, {500, 900});
    input->move(0.1, {0, 400});  // slides off the button
    input->release(0.2);
    input->press(0.3, {100, 100});
    // The move is a distance: from 100,100 it leads to 500,900, inside the button. The release
    // then happens over the button, yet no click may follow because the press began outside.
    input->move(0.35, {400, 800});  // slides onto it
    input->release(0.4);
    engine.runFor(0.5);
    EXPECT_EQ(counter->clicks, 0);
}

TEST_F(UiButtons, DoesNotFireWhenHiddenBeforeTheRelease) {
    input->press(0.05, {500, 900});
    input->release(0.2);
    engine.runFor(0.1);
    // The press is already held when the button is hidden, and the button is shown again at about
    // the time of the release. Hiding must therefore drop the press itself; merely ignoring input
    // while hidden would let the click through.
    button->object().setActive(false);
    engine.runFor(0.1);
    button->object().setActive(true);
    engine.runFor(0.2);
    EXPECT_EQ(counter->clicks, 0);
}

TEST(UiButtonFiles, BindOperationsAndRefuseUnknownOnes) {
    Engine engine;
    std::string error;
    // Builds the same scene around a given operation name, so the refused and the accepted file
    // differ in that one word.
    const auto scene = [](const std::string& op) {
        return R"({"objects": [{"id": "c", "components": [{"type": "Canvas"}], "children": [
            {"id": "menu", "components": [{"type": "ClickCounter"}]},
            {"id": "btn", "components": [{"type": "UiRect", "size": [400, 200]}, {"type": "Image"},
                {"type": "Button", "action": {"target": "#menu/ClickCounter", "op": ")" + op + R"("}}]}]}]})";
    };
    // The misspelt name is refused when the file is compiled, before any object exists, and not
    // when the button is first clicked. The message must quote the bad name so that the file's
    // author can find it.
    EXPECT_FALSE(engine.loader().compileText(scene("Cuont"), "menu-fixture", true, &error));
    EXPECT_NE(error.find("Cuont"), std::string::npos) << error;

    auto t = engine.loader().compileText(scene("Hide"), "menu-fixture", true, &error);
    ASSERT_TRUE(t) << error;
    engine.instantiate(*t);
    // The middle of the 1080 x 1920 screen. The file sets just a size, so the button is centred by
    // default and lies under this point.
    Button* b = engine.service<UiSystem>().buttonAt({540, 960});
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->click());
    // Hide has already run here, so the lookup by path must find inactive objects too.
    SceneObject* menu = engine.scene().findByPath("c/menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->activeSelf()) << "the bound operation ran on its target";
}

TEST(UiGui, TextureDrawsQueueForOneFrameAndTexturesKnowTheirSize) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "ui-gui-XXXXXX").string();
    const fs::path assets = mkdtemp(pattern.data());
    fs::create_directories(assets / "sprites");
    {
        // The start of a 64 x 48 PNG: signature and header chunk are all the size reader needs.
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 0, 0, 64, 0, 0, 0, 48, 8, 6, 0, 0, 0};
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // disk before the size is read. In the header, 0, 0, 0, 64 is the width and 0, 0, 0, 48
        // the height, high byte first.
        std::ofstream(assets / "sprites/crosshair.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(head), sizeof head);
        std::ofstream(assets / "sprites/broken.png") << "not a png at all";
    }
    EngineConfig config;
    // Set before the engine is built from the config. Texture names are then relative to this
    // directory and leave out the .png ending.
    config.assetsDir = assets;
    Engine engine(config);
    UiSystem& ui = engine.service<UiSystem>();
    EXPECT_EQ(ui.screenWidth(), 1080);
    EXPECT_EQ(ui.screenHeight(), 1920);
    EXPECT_EQ(ui.textureSize("sprites/crosshair"), (TextureSize{64, 48}));
    // A file that is no PNG and a file that does not exist both give an empty result instead of an
    // exception or a size of 0 x 0.
    EXPECT_FALSE(ui.textureSize("sprites/broken"));
    EXPECT_FALSE(ui.textureSize("sprites/missing"));

    SceneObject& o = engine.scene().createObject("Aim");
    auto& drawer = o.addComponent<GuiDrawer>();
    engine.step();
    // The list is still readable after the step has ended, so whatever draws the frame can take it
    // from there; it is cleared when the next frame queues its own.
    ASSERT_EQ(ui.textureDraws().size(), 1u);
    EXPECT_EQ(ui.textureDraws()[0].texture, "sprites/crosshair");
    EXPECT_EQ(ui.textureDraws()[0].rect, (ScreenRect{508, 928, 64, 64}));
    engine.step();
    EXPECT_EQ(ui.textureDraws().size(), 1u) << "each frame starts a fresh list";
    // A disabled component gets no GUI pass. The list must then be empty, which shows that it is
    // cleared every frame and not just when something new is drawn.
    drawer.setEnabled(false);
    engine.step();
    EXPECT_TRUE(ui.textureDraws().empty());
    fs::remove_all(assets);
}
