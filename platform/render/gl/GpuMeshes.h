// The primitive meshes uploaded once into vertex buffers, one vertex array each.
#pragma once

#include <array>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/gl/GlHandle.h"

namespace platform::gl {

class GpuMeshes {
public:
    GpuMeshes();
    // Binds the mesh's vertex array and returns its vertex count.
    GLsizei bind(PrimitiveMesh mesh) const;

private:
    struct Entry {
        VertexArray vao;
        Buffer vbo;
        GLsizei count = 0;
    };
    std::array<Entry, kPrimitiveMeshCount> entries_;
};

}  // namespace platform::gl
