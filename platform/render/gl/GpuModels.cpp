// Upload of a model's primitives (the vertex layout is ModelVertex as it is in memory) and of
// its textures (mipmapped, repeating, as the model's UVs may run past 0..1).
#include "platform/render/gl/GpuModels.h"

#include <cstddef>

namespace platform::gl {
namespace {

// Copies a model's primitives and textures into GL objects the first time the asset is asked for,
// and hands out the stored copy after that. get() looks the asset up by address and calls one of
// the two upload functions for each primitive and texture, in the asset's own order, so the
// asset's mesh and texture indices also work on the GPU copy. The uploads change the current
// buffer and texture bindings, and need the context current.
GpuPrimitive upload(const ModelPrimitive& p) {
    GpuPrimitive g;
    g.vao = makeVertexArray();
    g.vertices = makeBuffer();
    g.indices = makeBuffer();
    g.count = static_cast<GLsizei>(p.indices.size());
    g.material = p.material;
    glBindVertexArray(g.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.vertices.size() * sizeof(ModelVertex)), p.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound at this point; drawing later
    // needs the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.indices.size() * sizeof(std::uint32_t)),
                 p.indices.data(), GL_STATIC_DRAW);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    constexpr GLsizei stride = sizeof(ModelVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, stride, at(offsetof(ModelVertex, joints)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, weights)));
    // Unbound first, so that a later index buffer binding cannot replace the one recorded here.
    glBindVertexArray(0);
    return g;
}

Texture upload(const ModelTexture& t) {
    Texture tex = makeTexture();
    glBindTexture(GL_TEXTURE_2D, tex.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A 2x2 texture must bring exactly 16 bytes. Anything else takes the 1x1 fallback, so GL never
    // reads past the end of the pixels.
    const bool whole = t.width > 0 && t.height > 0 && t.rgba.size() == static_cast<std::size_t>(t.width) * t.height * 4;
    // A texture that did not decode shows white rather than garbage (the loader said why).
    static const std::uint8_t kWhite[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, whole ? t.width : 1, whole ? t.height : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 whole ? t.rgba.data() : kWhite);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return tex;
}

}  // namespace

// Relies on an empty ModelTexture failing the size test in upload, which yields the white texel.
GpuModels::GpuModels() : white_(upload(ModelTexture{})) {}

const GpuModel& GpuModels::get(const ModelAsset& asset) {
    // A new asset gets an empty slot here. Another asset may later live at the same address, so
    // the file and the counts are compared before the slot is reused.
    std::unique_ptr<GpuModel>& slot = models_[&asset];
    if (slot && slot->file == asset.file && slot->meshes.size() == asset.meshes.size() &&
        slot->textures.size() == asset.textures.size())
        return *slot;
    // Replacing the model frees its old GL objects, and references or primitive pointers taken
    // from it earlier no longer hold.
    slot = std::make_unique<GpuModel>();
    slot->file = asset.file;
    for (const ModelMesh& m : asset.meshes) {
        std::vector<GpuPrimitive>& out = slot->meshes.emplace_back();
        for (const ModelPrimitive& p : m.primitives) out.push_back(upload(p));
    }
    for (const ModelTexture& t : asset.textures) slot->textures.push_back(upload(t));
    return *slot;
}

}  // namespace platform::gl
