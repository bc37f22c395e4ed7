// Upload of the generated primitives: position and normal interleaved.
#include "platform/render/gl/GpuMeshes.h"

#include <cstddef>

namespace platform::gl {

// Generates each primitive once, copies it into its own static buffer and records the layout in
// its own vertex array, so bind() only has to bind that array and return the count to draw. A GL
// context must be current, and PrimitiveMesh values must lie between 0 and kPrimitiveMeshCount -
// 1, since they index the entries directly.
GpuMeshes::GpuMeshes() {
    for (int i = 0; i < kPrimitiveMeshCount; ++i) {
        const MeshData data = generateMesh(static_cast<PrimitiveMesh>(i));
        Entry& e = entries_[static_cast<std::size_t>(i)];
        e.vao = makeVertexArray();
        e.vbo = makeBuffer();
        e.count = static_cast<GLsizei>(data.vertices.size());
        glBindVertexArray(e.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The vertex array captures the buffer bound at this call, so the vbo must be bound
        // beforehand.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    }
    // Unbinding keeps later attribute calls from altering the last mesh's layout.
    glBindVertexArray(0);
}

GLsizei GpuMeshes::bind(PrimitiveMesh mesh) const {
    const Entry& e = entries_[static_cast<std::size_t>(mesh)];
    glBindVertexArray(e.vao.get());
    return e.count;
}

}  // namespace platform::gl
