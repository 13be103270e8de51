/*
 * Uploads a mesh once into static buffers and records their layout in a vertex array. A plain draw
 * then needs only that array bound. For instanced draws, BindInstances adds attributes read from a
 * caller's buffer and leaves the array bound for DrawInstanced.
 */
#include "engine/render/gl/GpuMesh.h"

#include <cstddef>

namespace cw::gl {

GpuMesh::GpuMesh(const MeshData& data)
    : vertexArray(MakeVertexArray()),
      vertices(MakeBuffer()),
      indices(MakeBuffer()),
      indexCount(GLsizei(data.indices.size())),
      doubleSided(data.doubleSided) {
    glBindVertexArray(vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be made while the array is bound; Draw
    // relies on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
}

void GpuMesh::BindInstances(GLuint buffer, std::size_t offset, GLsizei stride) const {
    glBindVertexArray(vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Eight four-float attributes, 16 bytes apart: i = 5 sets location 8 at offset + 80. Divisor 1
    // advances them once per instance instead of per vertex.
    for (GLuint i = 0; i < 8; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset + i * 4 * sizeof(float)));
        glVertexAttribDivisor(3 + i, 1);
    }
}

}  // namespace cw::gl
