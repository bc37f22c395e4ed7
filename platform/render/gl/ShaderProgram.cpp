// Shader compilation and linking, with readable errors.
#include "platform/render/gl/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace platform::gl {
namespace {

// GL's reported log length counts the closing zero byte, so 0 or 1 means there is no text. The
// buffer still gets one zeroed byte then, which keeps the final conversion to a string valid and
// gives an empty result.
std::string infoLog(GLuint name, bool program) {
    GLint len = 0;
    program ? glGetProgramiv(name, GL_INFO_LOG_LENGTH, &len) : glGetShaderiv(name, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    program ? glGetProgramInfoLog(name, len, nullptr, buf.data()) : glGetShaderInfoLog(name, len, nullptr, buf.data());
    return std::string(buf.data());
}

Shader compile(std::string_view name, GLenum kind, const char* source) {
    Shader s(glCreateShader(kind));
    glShaderSource(s.get(), 1, &source, nullptr);
    glCompileShader(s.get());
    GLint ok = 0;
    glGetShaderiv(s.get(), GL_COMPILE_STATUS, &ok);
    // The program's name and the stage lead the message: a bad vertex source of "ui" reads "ui
    // vertex shader: " followed by the driver's log.
    if (!ok)
        throw std::runtime_error(std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + infoLog(s.get(), false));
    return s;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view name, const char* vertexSource, const char* fragmentSource)
    : program_(glCreateProgram()) {
    const Shader vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    const Shader fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program_.get(), vs.get());
    glAttachShader(program_.get(), fs.get());
    glLinkProgram(program_.get());
    GLint ok = 0;
    glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error(std::string(name) + " program: " + infoLog(program_.get(), true));
    // The linked program keeps its own executable, so the shader objects are needed only up to
    // here. GL holds on to a deleted shader for as long as it is attached, hence the detach.
    glDetachShader(program_.get(), vs.get());
    glDetachShader(program_.get(), fs.get());
}

// The result is kept even when it is -1, so an absent name is also looked up only once. The
// glUniform calls ignore location -1.
GLint ShaderProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_.get(), name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace platform::gl
