/*
 * Generates the vertices and triangles of each built-in shape on the CPU. Build picks a level of
 * detail and calls helpers that append to one MeshData, each taking the current vertex count as
 * its base index so that parts can be combined. Round shapes are described as a profile of rings,
 * which AddLathe sweeps around Y. The helpers ignore winding, so OrientTriangles has to run after
 * the last index is added.
 */
#include "engine/render/gl/PrimitiveMesh.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace cw::gl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The corners must follow the outline in either direction; the quad is split along its a-c
// diagonal.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Generators below pick whatever winding is natural; this makes every triangle's geometric normal
// agree with its vertices' normals, so culling and front-face rules hold for all shapes alike.
void OrientTriangles(MeshData& m) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Swapping two corners reverses the winding. A triangle without area gives a zero product
        // and is left alone, such as those at a sphere's top pole, where the whole ring has radius
        // 0.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

void AddCube(MeshData& m) {
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets its own four vertices, 24 in all, because shared corners couldn't carry a
    // flat normal per face.
    for (const glm::vec3& n : normals) {
        // The helper axis must not be parallel to the normal, or the cross product below would be
        // zero; hence Z for the top and bottom faces. For n = (1, 0, 0), u is (0, 0, -1) and v is
        // (0, 1, 0).
        const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(up, n);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = std::uint32_t(m.vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners)
            m.vertices.push_back({n * 0.5f + u * (0.5f * c.x) + v * (0.5f * c.y), n, (c + 1.0f) * 0.5f});
        AddQuad(m, base, base + 1, base + 2, base + 3);
    }
}

// One ring of a surface of revolution around Y: radius, height, and the normal's (radial, up) parts.
struct ProfilePoint {
    float radius, y, normalRadial, normalUp;
};

// Needs at least two profile rows, as the texture's v divides by rows - 1; it runs from 1 on the
// first row to 0 on the last.
void AddLathe(MeshData& m, const std::vector<ProfilePoint>& profile, int slices) {
    const auto base = std::uint32_t(m.vertices.size());
    const int rows = int(profile.size());
    for (int i = 0; i < rows; ++i) {
        const ProfilePoint& p = profile[std::size_t(i)];
        // The last column repeats the first one's position with u = 1, so the texture doesn't run
        // backwards across the closing slice.
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * kPi * float(j) / float(slices);
            const float c = std::cos(phi), s = std::sin(phi);
            m.vertices.push_back({{p.radius * c, p.y, p.radius * s},
                                  glm::normalize(glm::vec3(p.normalRadial * c, p.normalUp, p.normalRadial * s)),
                                  {float(j) / float(slices), 1.0f - float(i) / float(rows - 1)}});
        }
    }
    const auto stride = std::uint32_t(slices + 1);
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j < slices; ++j) {
            // Joins ring i to ring i + 1. With 20 slices the stride is 21, so row 1, column 2 uses
            // corners 23, 44, 45 and 24 past the base.
            const std::uint32_t a = base + std::uint32_t(i) * stride + std::uint32_t(j);
            AddQuad(m, a, a + stride, a + stride + 1, a + 1);
        }
}

void AddDisc(MeshData& m, float y, float up, int slices) {
    // The rim has its own vertices, since a cylinder's wall needs radial normals at the same
    // positions.
    const auto centre = std::uint32_t(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, up, 0}, {0.5f, 0.5f}});
    for (int j = 0; j <= slices; ++j) {
        const float phi = 2.0f * kPi * float(j) / float(slices);
        const float c = std::cos(phi), s = std::sin(phi);
        m.vertices.push_back({{0.5f * c, y, 0.5f * s}, {0, up, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int j = 0; j < slices; ++j) m.indices.insert(m.indices.end(), {centre, centre + 1 + std::uint32_t(j), centre + 2 + std::uint32_t(j)});
}

// A hemisphere (or sphere) cap of radius 0.5 from polar angle `from` to `to`, centred at `centreY`.
void AddArc(std::vector<ProfilePoint>& profile, float centreY, float from, float to, int steps) {
    // Both ends are included, giving steps + 1 rings. The angle is measured from +Y, so 0 is the
    // top and pi the bottom.
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * float(i) / float(steps);
        profile.push_back({0.5f * std::sin(a), centreY + 0.5f * std::cos(a), std::sin(a), std::cos(a)});
    }
}

}  // namespace

MeshData PrimitiveMesh::Build(MeshShape shape, int detail) {
    MeshData m;
    // Slices round the axis and rings from pole to pole, by level of detail.
    constexpr int kSliceCounts[kDetails] = {20, 10, 6};
    constexpr int kRingCounts[kDetails] = {12, 6, 4};
    // Out-of-range levels are clamped: -1 becomes 0, and 5 becomes 2.
    detail = detail < 0 ? 0 : detail >= kDetails ? kDetails - 1 : detail;
    const int kSlices = kSliceCounts[detail];
    const int rings = kRingCounts[detail];
    switch (shape) {
        case MeshShape::Cube: AddCube(m); break;
        case MeshShape::Sphere: {
            std::vector<ProfilePoint> profile;
            AddArc(profile, 0.0f, 0.0f, kPi, rings);
            AddLathe(m, profile, kSlices);
            break;
        }
        case MeshShape::Capsule: {
            std::vector<ProfilePoint> profile;
            // The two half arcs end and start at radius 0.5, at y = 0.5 and y = -0.5; the lathe's
            // quads between those rings form the straight side. At level 0 this makes 7 + 7 rings.
            AddArc(profile, 0.5f, 0.0f, kPi * 0.5f, rings / 2);
            AddArc(profile, -0.5f, kPi * 0.5f, kPi, rings / 2);
            AddLathe(m, profile, kSlices);
            break;
        }
        case MeshShape::Cylinder:
            // Two rings with purely radial normals make the wall; the discs close it at y = 1 and
            // y = -1.
            AddLathe(m, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}}, kSlices);
            AddDisc(m, 1.0f, 1.0f, kSlices);
            AddDisc(m, -1.0f, -1.0f, kSlices);
            break;
        case MeshShape::Plane:
            m.vertices = {{{-0.5f, 0, -0.5f}, {0, 1, 0}, {0, 0}}, {{0.5f, 0, -0.5f}, {0, 1, 0}, {1, 0}},
                          {{0.5f, 0, 0.5f}, {0, 1, 0}, {1, 1}},   {{-0.5f, 0, 0.5f}, {0, 1, 0}, {0, 1}}};
            AddQuad(m, 0, 1, 2, 3);
            m.doubleSided = true;
            break;
        case MeshShape::Quad:
            m.vertices = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}}, {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0}},
                          {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1}},   {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1}}};
            AddQuad(m, 0, 1, 2, 3);
            m.doubleSided = true;
            break;
    }
    OrientTriangles(m);
    return m;
}

}  // namespace cw::gl
