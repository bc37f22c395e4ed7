// A linked GLSL ES 3.00 program with its uniform locations looked up once by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/gl/GlHandle.h"

namespace platform::gl {

class ShaderProgram {
public:
    // Compiles and links; throws std::runtime_error with the driver's log when that fails.
    ShaderProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);

    void use() const { glUseProgram(program_.get()); }
    // -1 for a uniform the program does not have (the driver removed it or it was misspelt).
    GLint uniform(const char* name);

private:
    Program program_;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace platform::gl
