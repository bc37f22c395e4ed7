// Framebuffer set-up of the shadow map and the scaled view.
#include "platform/render/gl/RenderTargets.h"

#include <stdexcept>

namespace platform::gl {
namespace {

// Builds two offscreen framebuffers and makes them the current drawing target. The shadow map is
// made once at a fixed size and its constructor throws on failure, while the view target is made
// on demand by begin(), which reports failure through its result. Both begin() methods leave their
// framebuffer and viewport set, so whoever draws elsewhere next must set both again.
bool complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

ShadowMap::ShadowMap(int size) : size_(size), depth_(makeTexture()), fbo_(makeFramebuffer()) {
    glBindTexture(GL_TEXTURE_2D, depth_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear with comparison: each lookup is already a 2x2 filtered test.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Lookups past the border read the edge depth instead of wrapping round to the far side of the
    // map.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now returns the result of a comparison, not a depth: with 0.4 stored, a reference
    // of 0.3 passes and gives 1, and 0.5 gives 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
    // There is no colour attachment, so colour drawing and reading are both turned off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // Both handles are already constructed here, so the throw still releases the texture and the
    // framebuffer.
    if (!complete()) throw std::runtime_error("the driver cannot draw into a depth texture for the shadow map");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glViewport(0, 0, size_, size_);
    // The depth clear obeys the write mask; with writes left off by an earlier pass, the old
    // depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

bool ViewTarget::begin(PixelSize size) {
    // A missing framebuffer means the first call or an earlier failure, so a failed size is tried
    // again on the next call.
    if (!fbo_ || size.width != size_.width || size.height != size_.height) {
        size_ = size;
        // Assigning the new handle deletes the old texture, so color() has to be read again after
        // a begin() that changed the size.
        color_ = makeTexture();
        glBindTexture(GL_TEXTURE_2D, color_.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        depth_ = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
        fbo_ = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
        if (!complete()) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // Dropping the framebuffer is what marks the target as unusable, since size_ already
            // holds the new size.
            fbo_.reset();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glViewport(0, 0, size_.width, size_.height);
    return true;
}

}  // namespace platform::gl
