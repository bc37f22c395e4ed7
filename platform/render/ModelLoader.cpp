// ModelLoader: tinygltf's model turned into ours. The file's right-handed axes are mirrored into
// the world's left-handed ones here and nowhere else: x is negated in positions, normals and
// translations, rotations (x, y, z, w) become (x, -y, -z, w), matrices are conjugated by the
// mirror, and triangles turn the other way round so they stay counter-clockwise from outside.
#include "platform/render/ModelLoader.h"
#include "platform/render/ModelCache.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/render/GltfFile.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <tiny_gltf.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {
namespace {

// Turns glTF data into a ModelAsset whose indices and numbers have been checked. load() has the
// bytes parsed, then runs a Converter over the result; the Converter reads numeric data through
// Accessors, which test each range before touching the buffer. A problem found on the way is
// thrown as Refused and becomes the caller's error text in load(), so no half-built asset gets
// out. loadModelBytes() converts directly, while loadModelFile() reads from disk first and may go
// through a ModelCache.
struct Refused {
    std::string what;
};

// Does not return, so code after a failed test can rely on the condition it tested.
[[noreturn]] void refuse(std::string what) { throw Refused{std::move(what)}; }

// Builds the place named in messages, such as meshes[1].primitives[0] from two calls joined by a
// dot.
std::string at(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// The mirror is its own inverse, so putting it on both sides of a matrix is the whole change of
// axes.
const glm::mat4 kMirror = glm::scale(glm::mat4(1), Vec3{-1, 1, 1});

Vec3 mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
// The constructor takes w first. A turn about x keeps its sense in the mirror while turns about y
// and z reverse: a quarter turn about z, (0, 0, 0.707, 0.707) in x, y, z, w order, becomes (0, 0,
// -0.707, 0.707).
Quat mirrored(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }

bool finite(const float* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Reads accessors after checking that they lie wholly inside their buffer.
class Accessors {
public:
    // Holds a reference, so the parsed model must outlive this object.
    explicit Accessors(const tinygltf::Model& m) : m_(m) {}

    // `n` numbers per element as floats; integer kinds only where glTF allows them normalised.
    std::vector<float> floats(int index, int n, bool normalisedInts, const std::string& where) const {
        // view() has checked the whole range by the time it returns, so the loops below need no
        // bounds tests of their own.
        const View v = view(index, where);
        if (v.components != n) refuse(where + ": accessor " + std::to_string(index) + " has " +
                                      std::to_string(v.components) + " numbers an element, expected " + std::to_string(n));
        const int type = v.accessor->componentType;
        if (type != TINYGLTF_COMPONENT_TYPE_FLOAT && !(normalisedInts && v.accessor->normalized &&
                                                       type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            refuse(where + ": accessor " + std::to_string(index) + " holds a number kind this field cannot take");
        std::vector<float> out(v.count * n);
        for (std::size_t e = 0; e < v.count; ++e) {
            // Elements lie a stride apart, which may be more than their size when attributes are
            // interleaved: with a stride of 32, element 2 starts at byte 64.
            const std::uint8_t* p = v.data + e * v.stride;
            for (int c = 0; c < n; ++c) out[e * n + c] = component(p, type, c);
        }
        // Tested here once for all callers, so positions, weights, matrices and keys need no such
        // test after this.
        if (!finite(out.data(), out.size())) refuse(where + ": accessor " + std::to_string(index) + " holds NaN or infinity");
        return out;
    }

    // Whole numbers (indices, joints), `n` per element.
    std::vector<std::uint32_t> uints(int index, int n, const std::string& where) const {
        // Bytes and shorts are widened to 32 bits, so callers handle a single type whatever the
        // file uses.
        const View v = view(index, where);
        const int type = v.accessor->componentType;
        if (v.components != n || (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                  type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                  type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            refuse(where + ": accessor " + std::to_string(index) + " is not " + std::to_string(n) +
                   " unsigned whole number(s) an element");
        std::vector<std::uint32_t> out(v.count * n);
        for (std::size_t e = 0; e < v.count; ++e) {
            const std::uint8_t* p = v.data + e * v.stride;
            for (int c = 0; c < n; ++c) out[e * n + c] = whole(p, type, c);
        }
        return out;
    }

    // Goes through the same checks as a read. Since each element takes at least one byte of the
    // view, the count cannot exceed the bytes present, and callers may size lists by it.
    std::size_t count(int index, const std::string& where) const { return view(index, where).count; }

private:
    struct View {
        const tinygltf::Accessor* accessor;
        const std::uint8_t* data;
        std::size_t count, stride;
        int components;
    };

    // Follows accessor, buffer view and buffer, testing each index before using it, and returns a
    // pointer to the first element. The pointer reaches into the parsed model's own buffer;
    // nothing is copied.
    View view(int index, const std::string& where) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_.accessors.size())
            refuse(where + ": no accessor " + std::to_string(index));
        const tinygltf::Accessor& a = m_.accessors[index];
        const std::string self = where + ": accessor " + std::to_string(index);
        if (a.sparse.isSparse) refuse(self + " is sparse, which models do not use");
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m_.bufferViews.size())
            refuse(self + " names no buffer view");
        const tinygltf::BufferView& bv = m_.bufferViews[a.bufferView];
        if (bv.buffer < 0 || static_cast<std::size_t>(bv.buffer) >= m_.buffers.size()) refuse(self + ": its view names no buffer");
        const std::size_t bufferSize = m_.buffers[bv.buffer].data.size();
        const int csize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        const int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (csize <= 0 || comps <= 0) refuse(self + " has an unknown number kind");
        const std::uint64_t element = static_cast<std::uint64_t>(csize) * comps;
        // A stride of zero means that the elements are packed with no gap.
        const std::uint64_t stride = bv.byteStride ? bv.byteStride : element;
        if (stride < element) refuse(self + ": its view's stride is shorter than an element");
        // Also keeps a.count - 1 below from wrapping round, and lets clips() take the last key
        // time without asking whether there is one.
        if (a.count == 0) refuse(self + " is empty");
        const std::uint64_t viewEnd = static_cast<std::uint64_t>(bv.byteOffset) + bv.byteLength;
        if (viewEnd > bufferSize) refuse(self + ": its view reaches past the end of its buffer");
        // The last element needs its own bytes but not a full stride: offset 4, stride 16, three
        // elements of 12 bytes come to 4 + 32 + 12 = 48. Asking for three full strides would
        // refuse valid interleaved data.
        const std::uint64_t need = static_cast<std::uint64_t>(a.byteOffset) + stride * (a.count - 1) + element;
        if (a.count > (std::numeric_limits<std::uint32_t>::max)() || need > bv.byteLength)
            refuse(self + " reads past the end of its buffer view");
        // This is glTF's own rule for files; read() copies the bytes and would work at any
        // address.
        if ((bv.byteOffset + a.byteOffset) % csize != 0 || stride % csize != 0) refuse(self + " is not aligned to its number kind");
        return {&a, m_.buffers[bv.buffer].data.data() + bv.byteOffset + a.byteOffset, static_cast<std::size_t>(a.count),
                static_cast<std::size_t>(stride), comps};
    }

    template <class T>
    static T read(const std::uint8_t* p, int c) {
        T v;
        std::memcpy(&v, p + c * sizeof(T), sizeof(T));
        return v;
    }
    static float component(const std::uint8_t* p, int type, int c) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: return read<float>(p, c);
            // Whole numbers map onto 0 to 1, or -1 to 1 for signed kinds: an unsigned byte of 51
            // gives 0.2. Signed kinds reach one step further below zero than above, so -128 / 127
            // is clamped to -1.
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return read<std::uint8_t>(p, c) / 255.0f;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return read<std::uint16_t>(p, c) / 65535.0f;
            case TINYGLTF_COMPONENT_TYPE_BYTE: return std::max(read<std::int8_t>(p, c) / 127.0f, -1.0f);
            case TINYGLTF_COMPONENT_TYPE_SHORT: return std::max(read<std::int16_t>(p, c) / 32767.0f, -1.0f);
            default: return 0;
        }
    }
    static std::uint32_t whole(const std::uint8_t* p, int type, int c) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return read<std::uint8_t>(p, c);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return read<std::uint16_t>(p, c);
            // uints() has refused other kinds already, so what remains here is the 32-bit one.
            default: return read<std::uint32_t>(p, c);
        }
    }

    const tinygltf::Model& m_;
};

class Converter {
public:
    Converter(const tinygltf::Model& m, const ModelLimits& limits, ModelAsset& out) : m_(m), acc_(m), limits_(limits), out_(out) {}

    // The order matters beyond the note below. materials() checks pictures against the finished
    // textures, meshes() checks against the finished materials, skins() and clips() need the node
    // numbering made by nodes(), and checkSkinnedJoints() needs nodes, meshes and skins together.
    void run() {
        textures();
        materials();
        nodes();  // before meshes: skinned meshes check their joints against their node's skin
        meshes();
        skins();
        checkSkinnedJoints();
        clips();
    }

private:
    // One texture for each image, in the file's order, so an image's number can be used for our
    // texture as it is.
    void textures() {
        for (std::size_t i = 0; i < m_.images.size(); ++i) {
            const tinygltf::Image& img = m_.images[i];
            ModelTexture t;
            t.width = img.width;
            t.height = img.height;
            t.rgba = img.image;
            if (t.width <= 0 || t.height <= 0) refuse(at("images", i) + ": a picture with no pixels");
            out_.textures.push_back(std::move(t));
        }
    }

    void materials() {
        for (std::size_t i = 0; i < m_.materials.size(); ++i) {
            const tinygltf::Material& src = m_.materials[i];
            const auto& pbr = src.pbrMetallicRoughness;
            ModelMaterial mat;
            mat.name = src.name;
            if (pbr.baseColorFactor.size() != 4) refuse(at("materials", i) + ": the base colour is not 4 numbers");
            float c[4];
            for (int k = 0; k < 4; ++k) c[k] = static_cast<float>(pbr.baseColorFactor[k]);
            mat.metallic = static_cast<float>(pbr.metallicFactor);
            mat.roughness = static_cast<float>(pbr.roughnessFactor);
            // The test is on the floats, after narrowing, so that a value which fits a double but
            // not a float is caught too.
            if (!finite(c, 4) || !std::isfinite(mat.metallic) || !std::isfinite(mat.roughness))
                refuse(at("materials", i) + ": NaN or infinity in its colour or surface");
            mat.baseColor = Color{c[0], c[1], c[2], c[3]};
            // A glTF material names a texture, which in turn names an image. Our list holds the
            // images, so the second number is the one kept: texture 3 with source 1 gives 1.
            if (const int ti = pbr.baseColorTexture.index; ti >= 0) {
                if (static_cast<std::size_t>(ti) >= m_.textures.size()) refuse(at("materials", i) + ": no texture " + std::to_string(ti));
                const int source = m_.textures[ti].source;
                if (source < 0 || static_cast<std::size_t>(source) >= out_.textures.size())
                    refuse(at("textures", static_cast<std::size_t>(ti)) + ": no picture " + std::to_string(source));
                mat.baseColorTexture = source;
            }
            out_.materials.push_back(std::move(mat));
        }
    }

    // Checks that the nodes form proper trees, then renumbers them with parents first. Whatever
    // refers to a node by the file's number must go through newIndex_ afterwards.
    void nodes() {
        const std::size_t n = m_.nodes.size();
        if (n > limits_.maxNodes) refuse(std::to_string(n) + " nodes, over the cap of " + std::to_string(limits_.maxNodes));
        std::vector<int> parent(n, -1);
        for (std::size_t i = 0; i < n; ++i)
            for (const int c : m_.nodes[i].children) {
                if (c < 0 || static_cast<std::size_t>(c) >= n) refuse(at("nodes", i) + ": no child node " + std::to_string(c));
                // With a second parent refused, a node can enter the order below at most once, and
                // that loop is sure to end.
                if (parent[c] >= 0 || static_cast<std::size_t>(c) == i)
                    refuse(at("nodes", static_cast<std::size_t>(c)) + " has more than one parent, or the node tree has a cycle");
                parent[c] = static_cast<int>(i);
            }
        // Parents first: each root, then its descendants, breadth first.
        std::vector<int> order;
        order.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            if (parent[i] < 0) order.push_back(static_cast<int>(i));
        // The list grows while it is walked, hence the loop by index. With node 0 the parent of 2,
        // and 2 the parent of 1, the order is 0, 2, 1 and node 1 gets the new number 2.
        for (std::size_t k = 0; k < order.size(); ++k)
            for (const int c : m_.nodes[order[k]].children) order.push_back(c);
        // Nodes on a cycle all have a parent, so no root leads to them and they are missing here:
        // a root 0 beside 1 and 2 that name each other gives one entry for three nodes.
        if (order.size() != n) refuse("the node tree has a cycle (some nodes have no root)");
        newIndex_.assign(n, -1);
        for (std::size_t k = 0; k < n; ++k) newIndex_[order[k]] = static_cast<int>(k);

        // Nodes are appended in this order, so a node's place in the output is the number
        // newIndex_ gave it. Messages keep the file's number, which is the one a modeller can look
        // up.
        for (const int old : order) {
            const tinygltf::Node& src = m_.nodes[old];
            const std::string where = at("nodes", static_cast<std::size_t>(old));
            ModelNode node;
            node.name = src.name;
            node.parent = parent[old] < 0 ? -1 : newIndex_[parent[old]];
            for (const int c : src.children) node.children.push_back(newIndex_[c]);
            if (!src.matrix.empty()) {
                if (src.matrix.size() != 16) refuse(where + ": a matrix of " + std::to_string(src.matrix.size()) + " numbers");
                glm::mat4 m;
                // glTF and glm both store matrices column by column, so the numbers go across in
                // order.
                for (int k = 0; k < 16; ++k) glm::value_ptr(m)[k] = static_cast<float>(src.matrix[k]);
                if (!finite(glm::value_ptr(m), 16)) refuse(where + ": NaN or infinity in its matrix");
                m = kMirror * m * kMirror;
                Vec3 skew;
                glm::vec4 perspective;
                // Skew and perspective are worked out but not kept, as a node holds just
                // translation, rotation and scale.
                if (!glm::decompose(m, node.scale, node.rotation, node.translation, skew, perspective))
                    refuse(where + ": its matrix is not a placement (translation, rotation, scale)");
                node.rotation = glm::normalize(node.rotation);
            } else {
                // A part the file leaves out has no numbers, and the node keeps its default for
                // it.
                if (src.translation.size() == 3)
                    node.translation = mirrored(Vec3(src.translation[0], src.translation[1], src.translation[2]));
                if (src.rotation.size() == 4)
                    node.rotation = mirrored(Quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                                  static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
                // Scale is not mirrored: a scale along the axes comes out of the mirroring
                // unchanged.
                if (src.scale.size() == 3) node.scale = Vec3(src.scale[0], src.scale[1], src.scale[2]);
                if (!finite(&node.translation.x, 3) || !finite(&node.rotation.x, 4) || !finite(&node.scale.x, 3))
                    refuse(where + ": NaN or infinity in its placement");
                // Must come before the normalising, which would divide by zero. Rotations a little
                // off unit length are put right instead of refused.
                if (glm::length(node.rotation) < 1e-6f) refuse(where + ": a rotation of zero length");
                node.rotation = glm::normalize(node.rotation);
            }
            if (src.mesh >= static_cast<int>(m_.meshes.size())) refuse(where + ": no mesh " + std::to_string(src.mesh));
            if (src.skin >= static_cast<int>(m_.skins.size())) refuse(where + ": no skin " + std::to_string(src.skin));
            // Meshes and skins keep the file's order, so their numbers need no translation; any
            // negative number becomes -1 for none.
            node.mesh = src.mesh < 0 ? -1 : src.mesh;
            node.skin = src.skin < 0 ? -1 : src.skin;
            out_.nodes.push_back(std::move(node));
        }
    }

    void meshes() {
        // Totals over the whole model, so many small primitives cannot get past a cap that one
        // large one would hit.
        std::size_t vertices = 0, indices = 0;
        meshJoints_.assign(m_.meshes.size(), 0);
        for (std::size_t mi = 0; mi < m_.meshes.size(); ++mi) {
            const tinygltf::Mesh& src = m_.meshes[mi];
            ModelMesh mesh;
            mesh.name = src.name;
            for (std::size_t pi = 0; pi < src.primitives.size(); ++pi) {
                const tinygltf::Primitive& p = src.primitives[pi];
                const std::string where = at("meshes", mi) + "." + at("primitives", pi);
                if (p.mode != TINYGLTF_MODE_TRIANGLES) refuse(where + ": only triangles are drawn (mode " + std::to_string(p.mode) + ")");
                auto attribute = [&](const char* name) {
                    const auto it = p.attributes.find(name);
                    return it == p.attributes.end() ? -1 : it->second;
                };
                const int pos = attribute("POSITION");
                if (pos < 0) refuse(where + ": no POSITION");
                const std::size_t count = acc_.count(pos, where + ".POSITION");
                vertices += count;
                // Tested before the vertex list is sized, so a model over the cap does not get
                // that memory.
                if (vertices > limits_.maxVertices)
                    refuse(std::to_string(vertices) + "+ vertices, over the cap of " + std::to_string(limits_.maxVertices));
                ModelPrimitive prim;
                prim.vertices.resize(count);
                // The loops below run up to the number of positions and read the other attributes
                // by the same index, so a shorter list would be read past its end.
                auto expect = [&](int accessor, const char* name) {
                    if (acc_.count(accessor, where + "." + name) != count)
                        refuse(where + "." + name + ": not one value per vertex");
                };
                const auto positions = acc_.floats(pos, 3, false, where + ".POSITION");
                for (std::size_t v = 0; v < count; ++v)
                    prim.vertices[v].position = mirrored(Vec3(positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]));
                if (const int nrm = attribute("NORMAL"); nrm >= 0) {
                    expect(nrm, "NORMAL");
                    const auto normals = acc_.floats(nrm, 3, false, where + ".NORMAL");
                    for (std::size_t v = 0; v < count; ++v)
                        prim.vertices[v].normal = mirrored(Vec3(normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]));
                }
                if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
                    expect(uv, "TEXCOORD_0");
                    const auto uvs = acc_.floats(uv, 2, true, where + ".TEXCOORD_0");
                    for (std::size_t v = 0; v < count; ++v) prim.vertices[v].uv = {uvs[v * 2], uvs[v * 2 + 1]};
                }
                const int joints = attribute("JOINTS_0"), weights = attribute("WEIGHTS_0");
                // Joints mean nothing without weights and the other way round, so a file with just
                // one of them is refused.
                if ((joints < 0) != (weights < 0)) refuse(where + ": JOINTS_0 and WEIGHTS_0 come together");
                if (joints >= 0) {
                    expect(joints, "JOINTS_0");
                    expect(weights, "WEIGHTS_0");
                    const auto js = acc_.uints(joints, 4, where + ".JOINTS_0");
                    const auto ws = acc_.floats(weights, 4, true, where + ".WEIGHTS_0");
                    for (std::size_t v = 0; v < count; ++v) {
                        ModelVertex& vx = prim.vertices[v];
                        glm::vec4 w(ws[v * 4], ws[v * 4 + 1], ws[v * 4 + 2], ws[v * 4 + 3]);
                        for (int k = 0; k < 4; ++k) {
                            if (w[k] < 0) refuse(where + ".WEIGHTS_0: a negative weight");
                            const std::uint32_t j = js[v * 4 + k];
                            // A joint without weight is not read; exporters leave anything there.
                            if (w[k] == 0) continue;
                            if (j >= static_cast<std::uint32_t>(ModelSkin::kMaxJoints))
                                refuse(where + ".JOINTS_0: joint " + std::to_string(j) + ", over the cap of " +
                                       std::to_string(ModelSkin::kMaxJoints) + " joints a skin");
                            // The joint is kept in a single byte, so kMaxJoints must not go beyond
                            // 256.
                            vx.joints[k] = static_cast<std::uint8_t>(j);
                            meshJoints_[mi] = std::max(meshJoints_[mi], static_cast<int>(j) + 1);
                        }
                        const float sum = w.x + w.y + w.z + w.w;
                        // Weights are scaled to add up to 1: 0.5 and 0.25 become about 0.667 and
                        // 0.333. If all four are zero, the vertex follows its first joint
                        // entirely, since dividing by the sum would give NaN.
                        vx.weights = sum > 0 ? w / sum : glm::vec4(1, 0, 0, 0);
                    }
                }
                if (p.indices >= 0) {
                    prim.indices = acc_.uints(p.indices, 1, where + ".indices");
                } else {
                    // Without indices the vertices are taken in order, three to a triangle.
                    // Writing out 0, 1, 2 and so on lets the checks and the turn below treat both
                    // cases alike.
                    prim.indices.resize(count);
                    for (std::size_t v = 0; v < count; ++v) prim.indices[v] = static_cast<std::uint32_t>(v);
                }
                indices += prim.indices.size();
                if (indices > limits_.maxIndices)
                    refuse(std::to_string(indices) + "+ indices, over the cap of " + std::to_string(limits_.maxIndices));
                if (prim.indices.size() % 3 != 0) refuse(where + ": the indices are not whole triangles");
                // What draws the mesh can then use an index without testing it; modelProblem()
                // holds cached models to the same rule.
                for (const std::uint32_t i : prim.indices)
                    if (i >= count) refuse(where + ".indices: vertex " + std::to_string(i) + " of " + std::to_string(count));
                // Mirroring reverses the winding, and swapping two corners restores it: (0, 1, 2)
                // becomes (0, 2, 1). The test for whole triangles above keeps t + 2 inside the
                // list.
                for (std::size_t t = 0; t < prim.indices.size(); t += 3) std::swap(prim.indices[t + 1], prim.indices[t + 2]);
                if (p.material >= static_cast<int>(out_.materials.size())) refuse(where + ": no material " + std::to_string(p.material));
                prim.material = p.material < 0 ? -1 : p.material;
                mesh.primitives.push_back(std::move(prim));
            }
            out_.meshes.push_back(std::move(mesh));
        }
    }

    void skins() {
        for (std::size_t si = 0; si < m_.skins.size(); ++si) {
            const tinygltf::Skin& src = m_.skins[si];
            const std::string where = at("skins", si);
            ModelSkin skin;
            skin.name = src.name;
            if (src.joints.empty()) refuse(where + ": no joints");
            if (src.joints.size() > static_cast<std::size_t>(ModelSkin::kMaxJoints))
                refuse(where + ": " + std::to_string(src.joints.size()) + " joints, over the cap of " +
                       std::to_string(ModelSkin::kMaxJoints));
            // The joints keep their order, because a vertex names a joint by its position in this
            // list; the node number stored there is the one that changes.
            for (const int j : src.joints) {
                if (j < 0 || static_cast<std::size_t>(j) >= newIndex_.size()) refuse(where + ": no joint node " + std::to_string(j));
                skin.joints.push_back(newIndex_[j]);
            }
            // Identity matrices stand in when the file gives none, so the two lists have equal
            // length either way.
            skin.inverseBind.assign(skin.joints.size(), glm::mat4(1));
            if (src.inverseBindMatrices >= 0) {
                const auto m = acc_.floats(src.inverseBindMatrices, 16, false, where + ".inverseBindMatrices");
                // More matrices than joints are accepted and the extra ones ignored.
                if (m.size() < skin.joints.size() * 16) refuse(where + ".inverseBindMatrices: fewer matrices than joints");
                for (std::size_t j = 0; j < skin.joints.size(); ++j)
                    skin.inverseBind[j] = kMirror * glm::make_mat4(m.data() + j * 16) * kMirror;
            }
            out_.skins.push_back(std::move(skin));
        }
    }

    // Goes by node because a mesh does not name its skin: two nodes may show one mesh with
    // different skins, and each pairing must fit. If the highest joint used is 11, need is 12, and
    // a skin of 10 joints is refused with joint 11 in the message. A mesh shown without a skin
    // passes.
    void checkSkinnedJoints() {
        for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
            const ModelNode& n = out_.nodes[i];
            if (n.mesh < 0) continue;
            const int need = meshJoints_[n.mesh];
            const int have = n.skin < 0 ? 0 : static_cast<int>(out_.skins[n.skin].joints.size());
            if (need > 0 && n.skin >= 0 && need > have)
                refuse(at("meshes", static_cast<std::size_t>(n.mesh)) + ": joint " + std::to_string(need - 1) + " of a skin of " +
                       std::to_string(have) + " joints");
        }
    }

    // A channel whose every key is its node's rest value changes nothing: exporters write one
    // for every bone and property, and posing skips them.
    bool holdsRest(const ModelChannel& c) const {
        const ModelNode& n = out_.nodes[c.node];
        // Packed the way clips() packs a key: x, y, z and a zero for translation and scale, x, y,
        // z, w for rotation. A different fourth number would make the comparison fail for every
        // key.
        const glm::vec4 rest = c.path == ChannelPath::Translation ? glm::vec4(n.translation, 0)
                               : c.path == ChannelPath::Scale     ? glm::vec4(n.scale, 0)
                                                                  : glm::vec4(n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w);
        // Keys and rest values are both mirrored by now, and rotations are of unit length, which
        // the dot product relies on. Comparing the file's raw keys with the converted node would
        // go wrong.
        for (const glm::vec4& v : c.values) {
            // q and -q are one rotation.
            const bool same = c.path == ChannelPath::Rotation ? std::abs(glm::dot(v, rest)) > 1 - 1e-7f
                                                              : glm::all(glm::lessThan(glm::abs(v - rest), glm::vec4(1e-6f)));
            if (!same) return false;
        }
        return true;
    }

    void clips() {
        // Counts the keys of all clips together, including channels that holdsRest() drops
        // afterwards, since their data has been read by then.
        std::size_t keys = 0;
        for (std::size_t ai = 0; ai < m_.animations.size(); ++ai) {
            const tinygltf::Animation& src = m_.animations[ai];
            const std::string where = at("animations", ai) + " (clip \"" + src.name + "\")";
            ModelClip clip;
            clip.name = src.name;
            for (std::size_t ci = 0; ci < src.channels.size(); ++ci) {
                const tinygltf::AnimationChannel& ch = src.channels[ci];
                const std::string cw = where + "." + at("channels", ci);
                ModelChannel out;
                if (ch.target_path == "translation") out.path = ChannelPath::Translation;
                else if (ch.target_path == "rotation") out.path = ChannelPath::Rotation;
                else if (ch.target_path == "scale") out.path = ChannelPath::Scale;
                else continue;  // morph weights: models have none to drive
                if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= newIndex_.size())
                    refuse(cw + ": animates a missing node " + std::to_string(ch.target_node));
                out.node = newIndex_[ch.target_node];
                if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= src.samplers.size())
                    refuse(cw + ": no sampler " + std::to_string(ch.sampler));
                const tinygltf::AnimationSampler& s = src.samplers[ch.sampler];
                // Cubic keys keep their values and lose their tangents: models are exported sampled.
                const bool cubic = s.interpolation == "CUBICSPLINE";
                if (s.interpolation == "STEP") out.interpolation = Interpolation::Step;
                else if (s.interpolation == "LINEAR" || s.interpolation.empty() || cubic) out.interpolation = Interpolation::Linear;
                else refuse(cw + ": unknown interpolation \"" + s.interpolation + "\"");
                out.times = acc_.floats(s.input, 1, false, cw + ".input");
                keys += out.times.size();
                if (keys > limits_.maxKeys) refuse(std::to_string(keys) + "+ keys, over the cap of " + std::to_string(limits_.maxKeys));
                // Equal neighbours are allowed, so 0, 0.5, 0.5, 1 passes while 0, 0.5, 0.4 does
                // not. The NaN test in floats() matters here, because a NaN would get through
                // these comparisons.
                for (std::size_t k = 0; k < out.times.size(); ++k)
                    if (out.times[k] < 0 || (k > 0 && out.times[k] < out.times[k - 1]))
                        refuse(cw + ".input: key times must be ascending from 0 or later");
                const int n = out.path == ChannelPath::Rotation ? 4 : 3;
                // Rotations may come as normalised whole numbers; translations and scales must be
                // floats.
                const auto values = acc_.floats(s.output, n, out.path == ChannelPath::Rotation, cw + ".output");
                // A cubic key has three entries: incoming tangent, value, outgoing tangent. Five
                // translation keys therefore need 15 numbers, or 45 when cubic.
                const std::size_t per = cubic ? 3 : 1;
                if (values.size() != out.times.size() * n * per) refuse(cw + ".output: not one value per key");
                for (std::size_t k = 0; k < out.times.size(); ++k) {
                    // Picks the middle entry of a cubic key: for key 2 of a rotation the value
                    // starts at (2 * 3 + 1) * 4 = 28.
                    const float* v = values.data() + (k * per + (cubic ? 1 : 0)) * n;
                    glm::vec4 value(v[0], v[1], v[2], n == 4 ? v[3] : 0.0f);
                    if (out.path == ChannelPath::Rotation) {
                        if (glm::length(value) < 1e-6f) refuse(cw + ".output: a rotation of zero length");
                        // The same mirroring as for a node's rotation, written out because the key
                        // is a plain vec4 with w last. Scale keys fall through both branches
                        // unchanged.
                        value = glm::normalize(glm::vec4(value.x, -value.y, -value.z, value.w));
                    } else if (out.path == ChannelPath::Translation) {
                        value.x = -value.x;
                    }
                    out.values.push_back(value);
                }
                // Done before the channel may be dropped, so a clip keeps its full length even if
                // the channel with the latest key changes nothing.
                clip.duration = std::max(clip.duration, out.times.back());
                if (!holdsRest(out)) clip.channels.push_back(std::move(out));
            }
            // Gives posing a direct way from node and property to a channel, with -1 for none. It
            // is filled after the resting channels are gone, so the numbers fit the list as kept:
            // if channel 7 turns node 4, the rotation slot of entry 4 holds 7. When two channels
            // drive the same property of a node, the later one takes the slot.
            clip.nodeChannels.assign(out_.nodes.size(), {-1, -1, -1});
            for (std::size_t c = 0; c < clip.channels.size(); ++c)
                clip.nodeChannels[clip.channels[c].node][static_cast<int>(clip.channels[c].path)] = static_cast<int>(c);
            out_.clips.push_back(std::move(clip));
        }
    }

    const tinygltf::Model& m_;
    Accessors acc_;
    // The limits and the asset belong to the caller and must outlive run(); the asset is filled in
    // place, so after a refusal it holds just the stages done so far.
    const ModelLimits& limits_;
    ModelAsset& out_;
    std::vector<int> newIndex_;   // the file's node index -> ours (parents first)
    std::vector<int> meshJoints_;  // per mesh: 1 + the highest joint its vertices use
};

std::shared_ptr<const ModelAsset> load(const std::vector<std::uint8_t>& bytes, bool binary, const std::string& folder,
                                       const std::string& label, const ModelLoadOptions& options, std::string* error) {
    // The error pointer may be null, in which case the caller learns of a failure from the null
    // result alone.
    auto fail = [&](const std::string& what) -> std::shared_ptr<const ModelAsset> {
        if (error) *error = label + ": " + what;
        return nullptr;
    };
    if (bytes.size() > options.limits.maxFileBytes)
        return fail(std::to_string(bytes.size()) + " bytes, over the file cap of " + std::to_string(options.limits.maxFileBytes));
    gltf::ParseOptions parse;
    parse.binary = binary;
    parse.folder = folder;
    parse.maxTextureSide = options.limits.maxTextureSide;
    parse.maxFileBytes = options.limits.maxFileBytes;
    parse.decodeTextures = options.decodeTextures;
    tinygltf::Model model;
    std::string what;
    if (!gltf::parse(bytes, parse, model, what)) return fail("not a glTF model the game can read: " + what);
    auto asset = std::make_shared<ModelAsset>();
    asset->file = label;
    // Refused does not derive from std::exception, so it needs its own handler. The second one
    // turns errors from the library, such as a failed allocation, into a refusal as well.
    try {
        Converter(model, options.limits, *asset).run();
    } catch (const Refused& r) {
        return fail(r.what);
    } catch (const std::exception& e) {
        return fail(std::string("cannot be read (") + e.what() + ")");
    }
    return asset;
}

}  // namespace

std::shared_ptr<const ModelAsset> loadModelBytes(const std::vector<std::uint8_t>& bytes, bool binary,
                                                 const std::string& label, const ModelLoadOptions& options,
                                                 std::string* error) {
    // Bytes already in memory are converted on each call; the cache is used for files.
    return load(bytes, binary, "", label, options, error);
}

std::shared_ptr<const ModelAsset> loadModelFile(const std::filesystem::path& file, const std::string& label,
                                                const ModelLoadOptions& options, std::string* error,
                                                const ModelCache* cache) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<const ModelAsset> {
        if (error) *error = label + ": " + what;
        return nullptr;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("missing model (no such file)");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot be read");
    // Asked of the file system before reading, so a file over the cap is refused without memory
    // being set aside for it.
    if (size > options.limits.maxFileBytes)
        return fail(std::to_string(size) + " bytes, over the file cap of " + std::to_string(options.limits.maxFileBytes));
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return fail("cannot be read");
    // A .gltf may name files beside it; the parser reads only those.
    const bool binary = file.extension() != ".gltf";
    // A .gltf skips the cache because its key would cover just the file's own bytes: a change in a
    // buffer or picture beside it would go unseen and the old model would come back.
    if (!binary || !cache) return load(bytes, binary, binary ? std::string() : file.parent_path().string(), label, options, error);
    const std::uint64_t key = ModelCache::keyOf(bytes, options);
    // A hit returns without parsing or converting. A miss and a damaged file both give null and go
    // on to the full load.
    if (auto kept = cache->read(key, label)) return kept;
    auto loaded = load(bytes, true, std::string(), label, options, error);
    // Models that were refused are not stored, so the next run parses them again and reports the
    // same error. If the write fails, the loaded model is still returned.
    if (loaded) cache->write(key, *loaded);
    return loaded;
}

}  // namespace platform
