// Draws UI elements (images with fills, labels made of rich-text runs) and GUI texture draws,
// in rect space: screen pixels for canvases, panel units for world panels.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/math/Color.h"
#include "platform/ui/ScreenRect.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/TextureCache.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace platform::gl {

class UiDrawer {
public:
    explicit UiDrawer(TextureCache& textures);

    // Starts a batch of draws with the matrix from rect space to clip space. `snap` rounds text
    // to whole pixels (screen space only).
    void begin(const glm::mat4& mvp, bool snap);
    void drawImage(const Image& image, const ScreenRect& rect, float tint = 1.0f);
    // `scale` turns the label's reference sizes into rect units; `pixelsPerUnit` is how finely
    // one rect unit is rasterised (1 on the screen, more on world panels seen up close).
    void drawLabel(const Label& label, const ScreenRect& rect, float scale, float pixelsPerUnit = 1.0f);
    // A texture file stretched over a rect; false when the texture cannot be read.
    bool drawTexture(const ScreenRect& rect, std::string_view texture);

    int quads() const { return quads_; }
    int textRuns() const { return textRuns_; }
    void resetCounts() { quads_ = textRuns_ = 0; }

private:
    struct Fill {
        int method = 0, origin = 0, clockwise = 1;
        float amount = 1;
    };
    void quad(const ScreenRect& rect, const ScreenRect& whole, GLuint texture, Color color, const Fill& fill);

    TextureCache& textures_;
    ShaderProgram program_;
    VertexArray vao_;
    Buffer vbo_;
    bool snap_ = true;
    int quads_ = 0;
    int textRuns_ = 0;
};

}  // namespace platform::gl
