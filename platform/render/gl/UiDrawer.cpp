// UI drawing. Each label line is laid out on a common baseline across its runs, so a bigger or
// bold run sits on the same line as the rest.
#include "platform/render/gl/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/Shaders.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace platform::gl {
namespace {

// The texture is borrowed from the cache, so a piece must not outlive the frame's drawing:
// endFrame may erase the entry.
struct Piece {
    const CachedTexture* texture;
    Color color;
};

// All three measures are in raster pixels; drawLabel converts them to rect units.
struct Line {
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, descent = 0;
};

// Splits the runs at line breaks and measures every piece at its raster size.
std::vector<Line> layoutLines(const Label& label, float scale, TextureCache& textures) {
    // Starting with one line keeps lines.back() valid, and a label without runs still yields a
    // line.
    std::vector<Line> lines(1);
    auto measure = [&](Line& line, const TextStyle& style, std::string_view text) {
        // Size 14 at scale 1.5 is rasterised at 21 pixels. The floor of 1 keeps tiny scales from
        // asking for size 0.
        const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.size) * scale)));
        const CachedTexture& t = textures.text(text, px, style.bold);
        line.ascent = std::max(line.ascent, t.ascent);
        line.descent = std::max(line.descent, t.height - t.ascent);
        // The height was counted above, so text without width can still make its line taller, but
        // it adds no piece to draw.
        if (t.width == 0) return;
        line.width += t.width;
        line.pieces.push_back({&t, style.color});
    };
    for (const TextRun& run : label.runs()) {
        std::string_view rest = run.text;
        // For "a\nb" the loop measures "a" and opens a new line, and the call after it measures
        // "b". A run ending in a break leaves an open line that the next run continues.
        for (std::size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1)) {
            measure(lines.back(), run.style, rest.substr(0, nl));
            lines.emplace_back();
        }
        measure(lines.back(), run.style, rest);
    }
    // Empty lines keep the label's own line height.
    for (Line& l : lines)
        if (l.ascent == 0) measure(l, label.baseStyle(), "");
    return lines;
}

// The width must be in rect units. For a rect at x 100 that is 200 wide, a line of 50 starts at
// 100 on the left or 175 in the centre; a centred line wider than the rect sticks out equally on
// both sides.
float alignX(TextAlign a, const ScreenRect& r, float width) {
    switch (a) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            return r.x;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            return r.right() - width;
        default:
            return r.x + (r.w - width) * 0.5f;
    }
}

// Left and Right reach the default case here: they fix only the horizontal side, so the block is
// centred vertically.
float alignY(TextAlign a, const ScreenRect& r, float height) {
    switch (a) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight:
            return r.y;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
            return r.bottom() - height;
        default:
            return r.y + (r.h - height) * 0.5f;
    }
}

}  // namespace

UiDrawer::UiDrawer(TextureCache& textures)
    : textures_(textures),
      program_("ui", shaders::kUiVertex, shaders::kUiFragment),
      vao_(makeVertexArray()),
      vbo_(makeBuffer()) {
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    // Room for one quad of four vertices with x, y, u, v each; quad() overwrites it for each draw.
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
}

// Must come before the draw calls, since quad() sets neither program, vertex array, buffer nor
// texture unit. Other GL drawing in between means calling it again.
void UiDrawer::begin(const glm::mat4& mvp, bool snap) {
    snap_ = snap;
    program_.use();
    glUniformMatrix4fv(program_.uniform("uMvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_.get());
    // The vertex array does not record this binding, and glBufferSubData in quad() writes to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A matrix that flips y also flips the winding of the quads, and culling could then drop them.
    glDisable(GL_CULL_FACE);
}

void UiDrawer::quad(const ScreenRect& r, const ScreenRect& whole, GLuint texture, Color color, const Fill& fill) {
    // Triangle strip order: top left, top right, bottom left, bottom right. v is 0 at the top
    // because textures are uploaded top row first.
    const float v[16] = {r.x, r.y, 0, 0, r.right(), r.y, 1, 0, r.x, r.bottom(), 0, 1, r.right(), r.bottom(), 1, 1};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(program_.uniform("uRect"), whole.x, whole.y, whole.w, whole.h);
    glUniform4f(program_.uniform("uColor"), color.r, color.g, color.b, color.a);
    glUniform1i(program_.uniform("uFill"), fill.method);
    glUniform1i(program_.uniform("uOrigin"), fill.origin);
    glUniform1i(program_.uniform("uClockwise"), fill.clockwise);
    glUniform1f(program_.uniform("uAmount"), fill.amount);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++quads_;
}

void UiDrawer::drawImage(const Image& image, const ScreenRect& rect, float tint) {
    GLuint tex = textures_.white();
    // Without a sprite, or with one that cannot be read, the white texture stays and the image
    // becomes a plain rect in its colour.
    if (!image.sprite.empty())
        if (const CachedTexture* s = textures_.sprite(image.sprite)) tex = s->texture.get();
    Fill fill;
    // The shader compares these as bare numbers, so the enumerators must keep the values listed in
    // kUiFragment.
    fill.method = static_cast<int>(image.fillMethod);
    fill.origin = static_cast<int>(image.fillOrigin);
    fill.clockwise = image.fillClockwise ? 1 : 0;
    fill.amount = image.fillAmount();
    // The tint scales only red, green and blue; the opacity stays as it was.
    const Color c{image.color.r * tint, image.color.g * tint, image.color.b * tint, image.color.a};
    quad(rect, rect, tex, c, fill);
}

void UiDrawer::drawLabel(const Label& label, const ScreenRect& rect, float scale, float pixelsPerUnit) {
    const std::vector<Line> lines = layoutLines(label, scale * pixelsPerUnit, textures_);
    // Converts raster pixels back to rect units. Size 20 at scale 1 with 4 pixels per unit is
    // rasterised at 80 and shrunk by 0.25, so it is finer but no larger. pixelsPerUnit must not be
    // 0.
    const float k = 1.0f / pixelsPerUnit;
    float blockHeight = 0;
    for (const Line& l : lines) blockHeight += static_cast<float>(l.ascent + l.descent) * k;
    float y = alignY(label.alignment, rect, blockHeight);
    for (const Line& l : lines) {
        float x = alignX(label.alignment, rect, static_cast<float>(l.width) * k);
        // The tallest ascent sets the baseline: with ascents of 20 and 12, the smaller piece
        // starts 8 lower than the larger one.
        const float baseline = y + static_cast<float>(l.ascent) * k;
        for (const Piece& p : l.pieces) {
            ScreenRect r{x, baseline - static_cast<float>(p.texture->ascent) * k, static_cast<float>(p.texture->width) * k,
                         static_cast<float>(p.texture->height) * k};
            // Centring can give positions such as 75.5, which linear filtering would blur. Only
            // the quad is rounded, while x advances unrounded, so the error does not build up
            // along the line.
            if (snap_) {
                r.x = std::round(r.x);
                r.y = std::round(r.y);
            }
            quad(r, r, p.texture->texture.get(), p.color, Fill{});
            ++textRuns_;
            x += r.w;
        }
        y += static_cast<float>(l.ascent + l.descent) * k;
    }
}

bool UiDrawer::drawTexture(const ScreenRect& rect, std::string_view texture) {
    const CachedTexture* t = textures_.sprite(texture);
    if (!t) return false;
    quad(rect, rect, t->texture.get(), Color{1, 1, 1, 1}, Fill{});
    return true;
}

}  // namespace platform::gl
