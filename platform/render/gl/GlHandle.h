// Move-only owners of OpenGL ES object names (buffers, vertex arrays, textures, shaders,
// programs, framebuffers, renderbuffers). Only the renderer's GL code includes this.
#pragma once

#include <GLES3/gl3.h>

#include <utility>

namespace platform::gl {

// Owns one GL object name and hands it to the deleter in its template argument when the owner is
// destroyed, reset or assigned over. The deleter is part of the type, so a texture owner cannot be
// assigned to a buffer owner by mistake. The make functions generate a name and wrap it at once,
// so ownership starts with the name. Deleting is a GL call, so an owner that still holds a name
// must go while its context is current.
template <void (*Delete)(GLuint)>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint name) : name_(name) {}
    ~GlHandle() { reset(); }
    GlHandle(GlHandle&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
    // Frees the object held so far, then takes the other's name and leaves zero behind. Without
    // the self check, a handle moved onto itself would delete its own object.
    GlHandle& operator=(GlHandle&& o) noexcept {
        if (this != &o) {
            reset();
            name_ = std::exchange(o.name_, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    // Zero is GL's name for no object, so a second reset, or one on a moved-from handle, deletes
    // nothing.
    void reset() {
        if (name_) Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

inline void deleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void deleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void deleteTexture(GLuint n) { glDeleteTextures(1, &n); }
inline void deleteShader(GLuint n) { glDeleteShader(n); }
inline void deleteProgram(GLuint n) { glDeleteProgram(n); }
inline void deleteFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void deleteRenderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }

using Buffer = GlHandle<deleteBuffer>;
using VertexArray = GlHandle<deleteVertexArray>;
using Texture = GlHandle<deleteTexture>;
using Shader = GlHandle<deleteShader>;
using Program = GlHandle<deleteProgram>;
using Framebuffer = GlHandle<deleteFramebuffer>;
using Renderbuffer = GlHandle<deleteRenderbuffer>;

inline Buffer makeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}
inline VertexArray makeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}
inline Texture makeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return Texture(n);
}
inline Framebuffer makeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return Framebuffer(n);
}
inline Renderbuffer makeRenderbuffer() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return Renderbuffer(n);
}

}  // namespace platform::gl
