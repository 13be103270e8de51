// A mesh uploaded to the GPU (vertex array, vertex and index buffers) ready to draw as triangles.
#pragma once

#include "engine/render/gl/GlObject.h"
#include "engine/render/gl/PrimitiveMesh.h"

#include <cstddef>

namespace cw::gl {

class GpuMesh {
public:
    // Attribute 0 position, 1 normal, 2 texture coordinate.
    explicit GpuMesh(const MeshData& data);

    void Bind() const { glBindVertexArray(vertexArray.Get()); }
    void Draw() const { glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr); }
    // Binds the mesh with its per-instance attributes (3-6 a matrix, 7-10 four vectors, one set
    // per instance) read from `buffer` at `offset` bytes, `stride` bytes apart.
    void BindInstances(GLuint buffer, std::size_t offset, GLsizei stride) const;
    void DrawInstanced(GLsizei count) const {
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, count);
    }
    bool IsDoubleSided() const { return doubleSided; }

private:
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount = 0;
    bool doubleSided = false;
};

}  // namespace cw::gl
