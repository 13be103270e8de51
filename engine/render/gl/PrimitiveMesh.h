// The built-in meshes generated in code, with normals and texture coordinates. Sizes follow the
// scene files: Cube 1 m on a side, Sphere 1 m across, Capsule and Cylinder 1 m across and 2 m
// tall, Plane 1 x 1 m in XZ facing +Y, Quad 1 x 1 m in XY facing -Z; all centred on the origin.
#pragma once

#include "engine/render/MeshShape.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace cw::gl {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, wound so their geometric normal is the outward one
    bool doubleSided = false;            // flat shapes are seen from both sides
};

class PrimitiveMesh {
public:
    // Round shapes come in kDetails levels, 0 the finest; each further one has about a quarter
    // of the triangles, for meshes that cover only a few pixels. Boxes and flat shapes are the
    // same at every level.
    static constexpr int kDetails = 3;
    static MeshData Build(MeshShape shape, int detail = 0);
};

}  // namespace cw::gl
