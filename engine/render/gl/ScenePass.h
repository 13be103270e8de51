// The 3D part of a frame: every visible mesh renderer of the current World
// lit by the sun and ambient light (and a few point lights), with fog, and the sky gradient behind
// them, through the main camera.
// GPU meshes are cached per shape and textures per name; the scene is walked once per frame.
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

    // What the last Draw sent to the GPU, for the benchmark and tests.
    int GetDrawnCount() const { return drawnCount; }

private:
    struct Item {
        const MeshRenderer* renderer;
        glm::mat4 model;
        float depth;  // along the view axis, for sorting see-through items back to front
    };

    void Collect(World& world);
    void DrawSky(const glm::mat4& inverseViewProjection, const RenderSettings& settings);
    void DrawItems(const std::vector<Item>& items);
    const GpuMesh& MeshFor(int shape);

    ShaderProgram lit;
    ShaderProgram sky;
    GlVertexArray emptyVertexArray;  // the sky's full-screen triangle is made in the vertex shader
    std::array<std::unique_ptr<GpuMesh>, 6> meshes;
    TextureCache textures;

    // Filled by Collect each frame; kept to reuse their storage.
    std::vector<const MeshRenderer*> renderers;
    std::vector<const Light*> lights;
    const RenderSettings* settings = nullptr;
    std::vector<Item> opaque, transparent;
    int drawnCount = 0;
};

}  // namespace cw::gl
