// Texture cache: text through TextRasterizer, sprites through stb_image (kept private to this
// file so no other part of the program can clash with its symbols).
#include "platform/render/gl/TextureCache.h"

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

#include <vector>

namespace platform::gl {

// Leaves the new texture bound on the active unit, so a caller that draws must bind its own
// texture after any cache lookup, as UiDrawer::quad does.
Texture uploadRgba(const std::uint8_t* rgba, int width, int height) {
    Texture t = makeTexture();
    glBindTexture(GL_TEXTURE_2D, t.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps. Without this
    // line the texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

TextureCache::TextureCache(TextRasterizer& text, std::filesystem::path assetsDir, LogLine log)
    : text_(text), assetsDir_(std::move(assetsDir)), log_(std::move(log)) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = uploadRgba(white, 1, 1);
}

const CachedTexture& TextureCache::text(std::string_view utf8, int pixelSize, bool bold) {
    std::string key(utf8);
    // The zero byte keeps the text apart from the size: without it "HP 1" at size 24 and "HP 12"
    // at size 4 would both give "HP 124r".
    key += '\0';
    key += std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        const TextBitmap bmp = text_.render(utf8, pixelSize, bold);
        CachedTexture t;
        t.width = bmp.width;
        t.height = bmp.height;
        t.ascent = bmp.ascent;
        // Text without width gets an entry but no upload; its height and ascent still serve
        // layoutLines for measuring.
        if (bmp.width > 0) t.texture = uploadRgba(bmp.rgba.data(), bmp.width, bmp.height);
        it = texts_.emplace(std::move(key), std::move(t)).first;
    }
    // Hits and new entries are both stamped, which is what keeps text in use from being erased by
    // endFrame. The returned reference survives later insertions, as unordered_map does not move
    // its elements, but not the erasing of its entry.
    it->second.lastUsed = frame_;
    return it->second;
}

const CachedTexture* TextureCache::sprite(std::string_view name) {
    const std::string key(name);
    if (auto it = sprites_.find(key); it != sprites_.end()) return &it->second;
    // A name that failed once is not tried again, so a file added later stays unseen by this
    // cache.
    if (missing_.count(key)) return nullptr;
    const std::filesystem::path file = assetsDir_ / (key + ".png");
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, matching uploadRgba; n only receives the
    // file's own channel count.
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        missing_.insert(key);
        if (log_) log_("render: cannot read sprite " + file.string() + ": " + stbi_failure_reason());
        return nullptr;
    }
    CachedTexture t;
    t.width = w;
    t.height = h;
    t.texture = uploadRgba(pixels, w, h);
    stbi_image_free(pixels);
    return &sprites_.emplace(key, std::move(t)).first->second;
}

void TextureCache::endFrame(int keepFrames) {
    ++frame_;
    // With 120 frames to keep, text last used at frame 10 survives while the counter is at 130 and
    // goes when it reaches 131. Sprites are not erased here.
    std::erase_if(texts_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > keepFrames; });
}

}  // namespace platform::gl
