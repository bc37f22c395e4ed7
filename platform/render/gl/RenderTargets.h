// The offscreen targets of a frame: the sun's shadow map (depth only, read with comparison)
// and the 3D view's target at a lower render scale (colour and depth).
#pragma once

#include <string>

#include "platform/render/RenderScale.h"
#include "platform/render/gl/GlHandle.h"

namespace platform::gl {

class ShadowMap {
public:
    // Throws std::runtime_error when the driver cannot make it.
    explicit ShadowMap(int size);
    int size() const { return size_; }
    // Binds it for drawing, cleared, with its viewport.
    void begin() const;
    GLuint depth() const { return depth_.get(); }

private:
    int size_;
    Texture depth_;
    Framebuffer fbo_;
};

class ViewTarget {
public:
    // Binds it for drawing at `size` (remade when the size changes), with its viewport. False
    // (the window's framebuffer bound again) when the driver cannot make one of that size.
    bool begin(PixelSize size);
    GLuint color() const { return color_.get(); }

private:
    PixelSize size_;
    Texture color_;
    Renderbuffer depth_;
    Framebuffer fbo_;
};

}  // namespace platform::gl
