// The game binary takes a screenshot of the showcase scene in a virtual X display: the picture
// is a real frame (not blank, the 3D part varied), and the three Chinese labels show the shapes
// our font draws for them, in their places, with a font that has those characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FontLocator.h"
#include "platform/render/TextRasterizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

// These must match the default window of shoot(), since chineseLabels() lays the scene out at this
// size and its rects are then used as pixel positions in the screenshot.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Rows are stored top to bottom without padding, three bytes to a pixel. In a picture 540 wide,
// pixel (2, 1) starts at byte (540 + 2) * 3 = 1626. at() checks no bounds, so callers must stay
// inside the picture.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Asking stb for 3 channels gives RGB whatever the file holds; n receives the file's own channel
// count and is not used. The pixels are copied before stb's buffer is freed. A file that cannot be
// read or decoded gives nullopt.
std::optional<Picture> readPng(const fs::path& file) {
    int w = 0, h = 0, n = 0;
    std::uint8_t* data = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!data) return std::nullopt;
    Picture p{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 3)};
    stbi_image_free(data);
    return p;
}

// Each test gets its own virtual display and an empty data directory. The display is a member, so
// it outlives every run that shoot() makes in the test body.
class ShowcaseScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp before dir_ is set, and the test body does not run.
        if (!VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display_->started()) << "Xvfb did not start";
        dir_ = fs::temp_directory_path() / ("ridgeline-shot-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown also runs after a skip or a display that did not start; dir_ is still empty
        // then and there is nothing to remove.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // Runs the game for one screenshot; its exit status.
    int shoot(const fs::path& png, const std::string& extra = "", const std::string& window = "540x960") {
        // The GL driver's own allocations at exit are not ours to chase under the leak checker.
        const std::string cmd = "DISPLAY=" + display_->name() + " ASAN_OPTIONS=detect_leaks=0 timeout 120 '" +
                                std::string(RIDGELINE_BINARY) + "' --scene showcase --window " + window + " --data-dir '" +
                                (dir_ / "data").string() + "' --screenshot '" + png.string() + "' " + extra +
                                " >'" + (dir_ / "log.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        // A command that did not exit normally gives -1, which matches none of the statuses the
        // tests expect. When timeout stops the game, the status is its own 124.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Each shoot() overwrites log.txt, so this is the output of the latest run only. It is empty
    // if the file cannot be opened.
    std::string log() const {
        std::string text;
        if (FILE* f = std::fopen((dir_ / "log.txt").c_str(), "r")) {
            char buf[512];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }

    fs::path dir_;
    std::unique_ptr<VirtualDisplay> display_;
};

// Where the labels are laid out at the screenshot's size, from the same scene file.
struct PlacedLabel {
    std::string text;
    platform::ScreenRect rect;
    platform::Color color;
    int pixelSize;
    bool bold;
};

// Loads the same scene in-process at the screenshot's size and reads the labels' places from the
// UI system after one step. A failed load is only an EXPECT because gtest's ASSERT needs a void
// function; the caller's check for three labels then stops the test.
std::vector<PlacedLabel> chineseLabels() {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    platform::Engine engine(config);
    EXPECT_TRUE(engine.loadSceneNow("showcase")) << engine.lastError();
    engine.step();
    std::vector<PlacedLabel> out;
    for (const platform::UiElement& e : engine.service<platform::UiSystem>().elements()) {
        if (!e.label) continue;
        const std::string& text = e.label->text;
        // The whole text must match, so a changed caption drops out of the list and the caller's
        // count fails.
        if (text != "第12关" && text != "已装备" && text != "装备") continue;
        out.push_back({text, e.screenRect, e.label->color,
                       static_cast<int>(std::lround(static_cast<float>(e.label->fontSize) * e.scale)), e.label->bold});
    }
    return out;
}

// Pixels of the label's colour (rather than its background's) inside its rect.
std::vector<std::vector<bool>> inkIn(const Picture& pic, const PlacedLabel& l, int& count) {
    const int x0 = static_cast<int>(l.rect.x), y0 = static_cast<int>(l.rect.y);
    const int w = static_cast<int>(l.rect.w), h = static_cast<int>(l.rect.h);
    // Sampled two pixels in from the corner, this one pixel stands for the background of the whole
    // rect.
    const std::uint8_t* bg = pic.at(x0 + 2, y0 + 2);  // a corner of the rect holds no text
    const float ink[3] = {l.color.r * 255, l.color.g * 255, l.color.b * 255};
    std::vector<std::vector<bool>> mask(h, std::vector<bool>(w));
    count = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = pic.at(x0 + x, y0 + y);
            float toInk = 0, toBg = 0;
            for (int c = 0; c < 3; ++c) {
                toInk += std::abs(p[c] - ink[c]);
                toBg += std::abs(p[c] - static_cast<float>(bg[c]));
            }
            // A pixel is ink when its distance to the label's colour is under half its distance to
            // the background. For white on black, grey 200 is ink (165 < 300) and grey 150 is not
            // (315 against 225). The dividing line is a blend of two thirds.
            mask[y][x] = toInk < toBg * 0.5f;
            count += mask[y][x];
        }
    }
    return mask;
}

// The best overlap (intersection over union) of the rasterised text with the ink, over every
// placement of the text inside the rect.
double bestMatch(const std::vector<std::vector<bool>>& ink, int inkCount, const platform::TextBitmap& text) {
    // The opaque pixels of the rasterised text. Alpha above 170 of 255 is two thirds coverage, the
    // same dividing line inkIn() applies to blended pixels, so both masks cut soft edges alike.
    // Change one threshold and the other must follow.
    std::vector<std::pair<int, int>> glyph;
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            if (text.rgba[(static_cast<std::size_t>(y) * text.width + x) * 4 + 3] > 170) glyph.emplace_back(x, y);
    const int h = static_cast<int>(ink.size()), w = h ? static_cast<int>(ink[0].size()) : 0;
    double best = 0;
    // The loops try only placements that fit entirely, so a text larger than the rect in either
    // direction scores 0.
    for (int dy = 0; dy + text.height <= h; ++dy) {
        for (int dx = 0; dx + text.width <= w; ++dx) {
            int both = 0;
            for (const auto& [x, y] : glyph) both += ink[dy + y][dx + x];
            // The union is both counts less the shared pixels. With 100 glyph pixels, 90 ink
            // pixels and 88 shared, the score is 88 / 102 = 0.86; with 80 shared it is 80 / 110 =
            // 0.73. Ink anywhere in the rect counts, so stray pixels lower the score.
            const double iou = static_cast<double>(both) / static_cast<double>(glyph.size() + inkCount - both);
            best = std::max(best, iou);
        }
    }
    return best;
}

// Checks the frame in stages: its size, then the variety of colours in the 3D part, then each
// label's pixels against the same text rasterised here with the located font.
TEST_F(ShowcaseScreenshot, FrameIsDrawnAndChineseLabelsAreRealGlyphs) {
    const fs::path png = dir_ / "shot.png";
    ASSERT_EQ(shoot(png, "--at 1"), 0) << log();
    const auto pic = readPng(png);
    ASSERT_TRUE(pic) << "not a readable PNG: " << png;
    ASSERT_EQ(pic->width, kWidth);
    ASSERT_EQ(pic->height, kHeight);

    // Not blank: the world between the top bar and the gun card holds many colours.
    std::set<int> colours;
    for (int y = 300; y < 650; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            const std::uint8_t* p = pic->at(x, y);
            // Five bits are kept per channel, so near shades merge: 200 and 207 both become 25,
            // while 208 becomes 26. Slight noise on a flat picture therefore adds few colours.
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 150u) << "the 3D part of the frame looks flat";

    const auto labels = chineseLabels();
    ASSERT_EQ(labels.size(), 3u) << "the showcase lost one of its Chinese labels";
    std::string error;
    // Every character is looked up separately, so a missing one is reported by itself. This loop
    // also covers U'装', which is why the font found below is dereferenced without another check.
    for (const char32_t c : {U'第', U'关', U'已', U'装', U'备'})
        ASSERT_TRUE(platform::locateFont(platform::kChineseFontPattern, c, &error)) << error;
    const auto font = platform::locateFont(platform::kChineseFontPattern, U'装', &error);
    auto raster = platform::TextRasterizer::open(*font, &error);
    ASSERT_TRUE(raster) << error;

    for (const PlacedLabel& l : labels) {
        SCOPED_TRACE(l.text);
        // The rect must lie inside the picture before inkIn() reads it, as Picture::at() would
        // otherwise index past the pixels.
        ASSERT_GE(l.rect.x, 0);
        ASSERT_GE(l.rect.y, 0);
        ASSERT_LE(l.rect.right(), kWidth);
        ASSERT_LE(l.rect.bottom(), kHeight);
        int inkCount = 0;
        const auto ink = inkIn(*pic, l, inkCount);
        const double area = l.rect.w * l.rect.h;
        // A rect of 100 by 40 must hold more than 80 and fewer than 2000 ink pixels. These limits
        // tell an empty or solid rect from a wrong shape before the match is judged.
        EXPECT_GT(inkCount, area * 0.02) << "hardly any text pixels in the label's rect";
        EXPECT_LT(inkCount, area * 0.5) << "the label's rect is filled, not written";
        const double match = bestMatch(ink, inkCount, raster->render(l.text, l.pixelSize, l.bold));
        EXPECT_GT(match, 0.8) << "the pixels do not have the shapes of the text";
    }
}

// A landscape window shows the portrait picture between black bars, not stretched across.
TEST_F(ShowcaseScreenshot, LandscapeWindowLetterboxesThePortraitPicture) {
    const fs::path png = dir_ / "landscape.png";
    ASSERT_EQ(shoot(png, "--at 1", "960x540"), 0) << log();
    const auto pic = readPng(png);
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->width, 960);
    ASSERT_EQ(pic->height, 540);
    // The picture is 540 * 9 / 16 = 304 wide, centred: columns 328 to 631.
    auto black = [&](int x) {
        // One pixel that is not pure black anywhere in the column is enough to reject it as a bar.
        for (int y = 0; y < pic->height; ++y) {
            const std::uint8_t* p = pic->at(x, y);
            if (p[0] || p[1] || p[2]) return false;
        }
        return true;
    };
    // Columns 326 and 633 lie just outside the picture's edges, with one untested column between,
    // so an edge may be off by one through rounding. The outermost columns 0 and 959 are tested
    // too.
    for (int x : {0, 100, 326, 633, 800, 959}) EXPECT_TRUE(black(x)) << "column " << x << " is no bar";
    std::set<int> colours;
    for (int y = 0; y < pic->height; y += 3)
        for (int x = 330; x < 630; x += 3) {
            const std::uint8_t* p = pic->at(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 20u) << "the picture between the bars is blank";
}

TEST_F(ShowcaseScreenshot, WrongTimeOrUnwritablePathFailsWithALine) {
    EXPECT_EQ(shoot(dir_ / "no-such-dir" / "shot.png", "--at 0"), 2);
    EXPECT_NE(log().find("shot.png"), std::string::npos) << log();
    // The game must not create the missing directory to make the path work.
    EXPECT_FALSE(fs::exists(dir_ / "no-such-dir"));
    // A negative time is refused with the same status, and no picture may be left behind.
    EXPECT_EQ(shoot(dir_ / "shot.png", "--at -1"), 2) << log();
    EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

}  // namespace
