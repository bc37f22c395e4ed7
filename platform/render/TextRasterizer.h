// Turns UTF-8 text into white-on-transparent RGBA bitmaps with SDL2_ttf (HarfBuzz shaping),
// one font face opened per pixel size and weight. The renderer tints the bitmaps; tests read
// them directly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/FontLocator.h"

namespace platform {

struct TextBitmap {
    int width = 0;
    int height = 0;                  // the font's line height at this size
    int ascent = 0;                  // baseline, pixels from the top
    std::vector<std::uint8_t> rgba;  // rows top to bottom, tightly packed
};

class TextRasterizer {
public:
    // Opens the font once to check it; nullptr with the reason in `error` when it cannot.
    static std::unique_ptr<TextRasterizer> open(const FontFile& font, std::string* error);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // An empty string gives a bitmap of width 0 with the line's metrics.
    TextBitmap render(std::string_view utf8, int pixelSize, bool bold);
    int width(std::string_view utf8, int pixelSize, bool bold);
    int ascent(int pixelSize, bool bold);
    int lineHeight(int pixelSize, bool bold);

private:
    struct Impl;
    explicit TextRasterizer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
