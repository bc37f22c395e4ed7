// SDL2_ttf behind TextRasterizer: faces cached by (size, bold); rendering is blended (anti-
// aliased) white, converted to RGBA bytes.
#include "platform/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace platform {
namespace {

// Opens font faces on demand and uses them to measure text or render it to tightly packed pixels.
// Opening a rasterizer starts SDL_ttf and tries one face, so a bad font is reported there. Later
// calls all fetch their face from the same cache, which makes the methods change shared state even
// when they only measure. When a face cannot be opened, they return zeros or an empty bitmap.
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// TTF_Init and TTF_Quit are reference counted by SDL2_ttf itself.
class TtfLibrary {
public:
    TtfLibrary() : ok_(TTF_Init() == 0) {}
    ~TtfLibrary() {
        if (ok_) TTF_Quit();
    }
    // A copy would call TTF_Quit a second time for a single TTF_Init.
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

}  // namespace

struct TextRasterizer::Impl {
    // Must stay declared before faces: members are destroyed in reverse order, so the fonts close
    // before TTF_Quit runs.
    TtfLibrary library;
    FontFile file;
    std::map<std::pair<int, bool>, FontPtr> faces;

    TTF_Font* face(int pixelSize, bool bold) {
        // Sizes outside the range share the face at its edge: 0 uses 1, and 600 uses 512.
        pixelSize = std::clamp(pixelSize, 1, 512);
        auto& slot = faces[{pixelSize, bold}];
        // A failed open leaves the slot null, so the next request for that size and weight tries
        // again.
        if (!slot) {
            slot.reset(TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index));
            if (slot && bold) TTF_SetFontStyle(slot.get(), TTF_STYLE_BOLD);
        }
        return slot.get();
    }
};

TextRasterizer::TextRasterizer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextRasterizer::~TextRasterizer() = default;

std::unique_ptr<TextRasterizer> TextRasterizer::open(const FontFile& font, std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->library.ok()) {
        if (error) *error = std::string("font: SDL_ttf did not start: ") + TTF_GetError();
        return nullptr;
    }
    // Set before the first face call, which reads the path and index from it.
    impl->file = font;
    if (!impl->face(32, false)) {
        if (error) *error = "font: cannot open " + font.path.string() + ": " + TTF_GetError();
        return nullptr;
    }
    return std::unique_ptr<TextRasterizer>(new TextRasterizer(std::move(impl)));
}

TextBitmap TextRasterizer::render(std::string_view utf8, int pixelSize, bool bold) {
    TextBitmap out;
    TTF_Font* f = impl_->face(pixelSize, bold);
    if (!f) return out;
    // Metrics are filled in first, so empty text or a failed rendering still returns the line's
    // height and ascent with width 0.
    out.height = TTF_FontHeight(f);
    out.ascent = TTF_FontAscent(f);
    if (utf8.empty()) return out;
    // SDL_ttf needs a null-terminated string, which a string_view doesn't guarantee.
    const std::string text(utf8);
    const SurfacePtr raw(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!raw) return out;
    // ABGR8888 is R, G, B, A in memory on little-endian machines: the order GL's RGBA reads.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied row by row because a surface's pitch may include padding: a width of 3 takes 12 bytes
    // per row here, whatever the pitch.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4, src + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    return out;
}

int TextRasterizer::width(std::string_view utf8, int pixelSize, bool bold) {
    TTF_Font* f = impl_->face(pixelSize, bold);
    if (!f || utf8.empty()) return 0;
    int w = 0, h = 0;
    const std::string text(utf8);
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return w;
}

int TextRasterizer::ascent(int pixelSize, bool bold) {
    TTF_Font* f = impl_->face(pixelSize, bold);
    return f ? TTF_FontAscent(f) : 0;
}

int TextRasterizer::lineHeight(int pixelSize, bool bold) {
    TTF_Font* f = impl_->face(pixelSize, bold);
    return f ? TTF_FontHeight(f) : 0;
}

}  // namespace platform
