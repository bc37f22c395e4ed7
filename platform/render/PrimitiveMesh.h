// The generated meshes a renderer can show: low-poly primitives with one normal per face, so
// lighting gives the flat-shaded look without any imported model.
#pragma once

#include <vector>

#include "platform/core/Fields.h"
#include "platform/math/Math.h"

namespace platform {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };
RIDGELINE_ENUM(PrimitiveMesh, {{"Box", PrimitiveMesh::Box},
                               {"Sphere", PrimitiveMesh::Sphere},
                               {"Capsule", PrimitiveMesh::Capsule},
                               {"Cylinder", PrimitiveMesh::Cylinder},
                               {"Plane", PrimitiveMesh::Plane},
                               {"Quad", PrimitiveMesh::Quad}})

inline constexpr int kPrimitiveMeshCount = 6;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// Unindexed triangles, counter-clockwise seen from the outside (the side the normal points to).
struct MeshData {
    std::vector<MeshVertex> vertices;
};

// Sizes in local units: box 1 x 1 x 1, sphere diameter 1, capsule and cylinder 2 tall with
// radius 0.5 (along y), plane 10 x 10 facing up, quad 1 x 1 facing -z; all centred on the origin.
MeshData generateMesh(PrimitiveMesh kind);

}  // namespace platform
