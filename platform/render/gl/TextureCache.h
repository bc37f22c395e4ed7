// Textures the UI draws with: rasterised text keyed by (text, pixel size, weight), and sprite
// files from the assets folder. Text not drawn for a while is let go, so changing numbers in the
// HUD do not pile up textures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/TextRasterizer.h"
#include "platform/render/gl/GlHandle.h"

namespace platform::gl {

struct CachedTexture {
    Texture texture;
    int width = 0;
    int height = 0;
    int ascent = 0;  // text only
    std::int64_t lastUsed = 0;
};

class TextureCache {
public:
    using LogLine = std::function<void(std::string_view)>;
    TextureCache(TextRasterizer& text, std::filesystem::path assetsDir, LogLine log);

    // The text's texture (white, tinted when drawn); its width is 0 for an empty string.
    const CachedTexture& text(std::string_view utf8, int pixelSize, bool bold);
    // The sprite "sprites/coin" from assets/sprites/coin.png, or nullptr (logged once) when the
    // file is missing or unreadable.
    const CachedTexture* sprite(std::string_view name);
    // A 1 x 1 white texture for plain colours.
    GLuint white() const { return white_.get(); }
    TextRasterizer& rasterizer() { return text_; }

    // Ends a frame: text unused for `keepFrames` frames goes.
    void endFrame(int keepFrames = 120);

private:
    TextRasterizer& text_;
    std::filesystem::path assetsDir_;
    LogLine log_;
    Texture white_;
    std::unordered_map<std::string, CachedTexture> texts_;
    std::unordered_map<std::string, CachedTexture> sprites_;
    std::unordered_set<std::string> missing_;
    std::int64_t frame_ = 0;
};

// Uploads tightly packed RGBA rows (top row first) into a new linear-filtered texture.
Texture uploadRgba(const std::uint8_t* rgba, int width, int height);

}  // namespace platform::gl
