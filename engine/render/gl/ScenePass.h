// The 3D part of a frame: every visible mesh renderer of the current World
// lit by the sun and ambient light (and a few point lights), with fog, and the sky gradient behind
// them, through the main camera.
// GPU meshes are cached per shape and textures per name; the scene is walked once per frame.
// What repeats is drawn in one instanced call per (mesh, texture, facing) group, and the sun's
// shadows come from a depth map drawn from the sun over the part of the view near the camera.
#pragma once

#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/TextureCache.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

namespace cw {
class Camera;
class Light;
class MeshRenderer;
class RenderSettings;
class World;
}  // namespace cw

namespace cw::gl {

class ScenePass {
public:
    ScenePass();

    // Draws into the bound target of `width` x `height`; clears it first. Without a camera the
    // target is left cleared to black.
    void Draw(World& world, int width, int height);

    // What the last Draw sent to the GPU, for the benchmark and tests: mesh renderers drawn,
    // and the draw calls it took (shadow map, meshes and sky).
    int GetDrawnCount() const { return drawnCount; }
    int GetDrawCallCount() const { return drawCallCount; }

    // Off: one draw call per mesh renderer, the picture unchanged (to compare against).
    void SetInstancing(bool on) { instancing = on; }
    // Off: no shadow map is drawn and nothing is shaded by it.
    void SetShadows(bool on) { shadows = on; }

private:
    struct Item {
        const MeshRenderer* renderer;
        glm::mat4 model;
        float depth;  // along the view axis, for sorting see-through items back to front
        int shape;
        GLuint texture;
        bool mirrored;  // a mirrored object turns its faces inside out on screen
    };
    // What the instance buffer holds for each drawn item (see the lit vertex shader).
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 normal[3];  // the normal matrix's columns; w: texture repeat x, y, receives shadows
    };
    // A run of instances drawn in one call.
    struct Batch {
        int shape;
        GLuint texture;
        bool mirrored;
        std::size_t first;  // in `instances`
        int count;
    };

    void Collect(World& world);
    void DrawSky(const glm::mat4& inverseViewProjection, const RenderSettings& settings);
    // Appends the items' instances and batches (consecutive items of one kind share a batch).
    void AddBatches(const std::vector<Item>& items, std::vector<Batch>& batches, bool forShadow);
    void DrawBatches(const std::vector<Batch>& batches, bool forShadow);
    // The sun's view over the camera's nearer view; false when shadows are off.
    bool PrepareShadowMap();
    const GpuMesh& MeshFor(int shape);

    ShaderProgram lit;
    ShaderProgram sky;
    ShaderProgram shadowDepth;
    GlTexture shadowMap;
    GlFramebuffer shadowFramebuffer;
    GlBuffer instanceBuffer;
    std::size_t instanceCapacity = 0;
    GlVertexArray emptyVertexArray;  // the sky's full-screen triangle is made in the vertex shader
    std::array<std::unique_ptr<GpuMesh>, 6> meshes;
    TextureCache textures;

    // Filled by Collect each frame; kept to reuse their storage.
    std::vector<const MeshRenderer*> renderers;
    std::vector<const Light*> lights;
    const RenderSettings* settings = nullptr;
    std::vector<Item> opaque, transparent, casters;
    std::vector<Instance> instances;
    std::vector<Batch> opaqueBatches, transparentBatches, shadowBatches;
    int drawnCount = 0;
    int drawCallCount = 0;
    bool instancing = true;
    bool shadows = true;
};

}  // namespace cw::gl
