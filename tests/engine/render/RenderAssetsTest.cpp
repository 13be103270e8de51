// What the renderer generates on the CPU: the built-in meshes (their sizes are what scene files
// assume) and the material textures of the catalogue.
#include "engine/render/gl/PrimitiveMesh.h"
#include "engine/render/gl/ProceduralTexture.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <set>
#include <string>

namespace cw::gl {
namespace {

// The extent a shape must have at its finest level. The closed flag also decides whether the mesh
// is expected to be double-sided.
struct ShapeCase {
    MeshShape shape;
    glm::vec3 min, max;
    bool closed;  // normals point away from the centre on every vertex
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

// At every level of detail; the coarser levels of round shapes have fewer triangles and stay
// within the finest one's extent, reaching as high and as low.
TEST_P(PrimitiveMeshTest, HasTheDocumentedExtentUnitNormalsAndOutwardFaces) {
    const ShapeCase c = GetParam();
    // Triangle count of the previous, finer level; the loop runs from finest to coarsest.
    std::size_t finerTriangles = 0;
    for (int detail = 0; detail < PrimitiveMesh::kDetails; ++detail) {
        SCOPED_TRACE("detail " + std::to_string(detail));
        const MeshData m = PrimitiveMesh::Build(c.shape, detail);
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex replaces both corners.
        glm::vec3 low(1e9f), high(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
            if (c.closed) {
                // Works because the closed shapes are centred on the origin: on a cube's +X face
                // the normal and position give 0.5.
                EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
            }
        }
        if (detail == 0) {
            EXPECT_TRUE(glm::all(glm::epsilonEqual(low, c.min, 1e-3f))) << low.x << " " << low.y << " " << low.z;
            EXPECT_TRUE(glm::all(glm::epsilonEqual(high, c.max, 1e-3f))) << high.x << " " << high.y << " " << high.z;
        } else {
            // A coarser outline may cut inside the true circle sideways, so only its height has to
            // match exactly.
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(low, c.min - 1e-3f)) && glm::all(glm::lessThanEqual(high, c.max + 1e-3f)));
            EXPECT_NEAR(low.y, c.min.y, 1e-3f);
            EXPECT_NEAR(high.y, c.max.y, 1e-3f);
        }
        // Every real triangle faces the way its vertices' normals do (culling relies on it).
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &d = m.vertices[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle squeezed to no area has no facing to test; its cross product is close to
            // zero.
            if (glm::length(face) < 1e-7f) continue;
            // Adding the three normals judges the triangle by its average direction, as on a
            // curved surface each vertex points a little differently.
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
        }
        EXPECT_EQ(m.doubleSided, !c.closed);
        const std::size_t triangles = m.indices.size() / 3;
        // Only round shapes must lose triangles with each level. The cube and the flat shapes may
        // keep the same count.
        const bool round = c.shape == MeshShape::Sphere || c.shape == MeshShape::Capsule || c.shape == MeshShape::Cylinder;
        if (detail > 0 && round) {
            EXPECT_LT(triangles, finerTriangles);
        }
        finerTriangles = triangles;
    }
}

// Plane lies flat in XZ and Quad stands upright in XY, both one unit across. Capsule and Cylinder
// are two units tall, so a scale of 1 doubles the cube's height.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(ShapeCase{MeshShape::Cube, glm::vec3(-0.5f), glm::vec3(0.5f), true},
                      ShapeCase{MeshShape::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), true},
                      ShapeCase{MeshShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
                      ShapeCase{MeshShape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
                      ShapeCase{MeshShape::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, false},
                      ShapeCase{MeshShape::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, false}));

TEST(ProceduralTextureTest, EveryNamedTextureIsAPatternAndUnknownNamesGiveNothing) {
    // These names must exist, but the catalogue may hold more; the loop after this one checks
    // every entry.
    for (const char* name : {"checker", "grid", "noise", "stripes", "concrete", "grass"})
        EXPECT_NE(std::find(ProceduralTexture::Names().begin(), ProceduralTexture::Names().end(), name),
                  ProceduralTexture::Names().end())
            << name;
    for (const std::string& name : ProceduralTexture::Names()) {
        const auto image = ProceduralTexture::Generate(name);
        ASSERT_TRUE(image) << name;
        ASSERT_EQ(image->pixels.size(), std::size_t(image->width * image->height * 4)) << name;
        // Gathers the distinct sums of red, green and blue. Different colours can share a sum, as
        // (10, 20, 30) and (30, 20, 10) both give 60, so two sums prove at least two colours.
        std::set<int> tones;
        for (std::size_t i = 0; i < image->pixels.size(); i += 4) tones.insert(image->pixels[i] + image->pixels[i + 1] + image->pixels[i + 2]);
        EXPECT_GE(tones.size(), 2u) << name << " is one flat colour";
        // Byte 3 is the alpha of the first pixel, which must be opaque.
        EXPECT_EQ(image->pixels[3], 255) << name;
    }
    EXPECT_FALSE(ProceduralTexture::Generate("no-such-texture"));
    // An empty name is handled like an unknown one and yields no image.
    EXPECT_FALSE(ProceduralTexture::Generate(""));
}

}  // namespace
}  // namespace cw::gl
