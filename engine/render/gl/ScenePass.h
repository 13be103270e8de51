// The 3D part of a frame: every visible mesh renderer of the current World
// lit by the sun and ambient light (and a few point lights), with fog, and the sky gradient behind
// them, through the main camera.
// GPU meshes are cached per shape and textures per name; the scene is walked once per frame,
// working out world matrices on the way down. Meshes that hold still are merged per patch of
// ground (StaticGeometry); what moves is drawn in one instanced call per (mesh, texture, facing)
// group. The sun's shadows come from a depth map drawn from the sun round the camera: the still
// casters' depth is drawn once and kept until they, the light or the map's place change, and the
// moving casters are drawn over a copy of it each frame.
#pragma once

#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/StaticGeometry.h"
#include "engine/render/gl/TextureCache.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace cw {
class SceneObject;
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

    // Finds what the coming Draw will show and returns its signature (the camera and its lens,
    // every mesh renderer's pose and look, the lights, the sky and fog, the size): equal
    // signatures draw the same picture. Draw uses what this found when it comes next.
    std::uint64_t Prepare(World& world, int width, int height);
    // Draws into the bound target of `width` x `height`; clears it first. Without a camera the
    // target is left cleared to black. The clear and the three steps below, in turn.
    void Draw(World& world, int width, int height);

    // --- a frame in three steps -----------------------------------------------------------------
    // First the bound target's depth is cleared: a software rasteriser clears it on its own
    // threads while the scene is collected. Its colour needs no clearing when a camera draws
    // (the sky fills whatever no mesh covers, and a pass over every pixel is what costs most);
    // ClearColour blacks it out when none does.
    void ClearTarget();
    void ClearColour();
    // Collect: one walk of the scene finds the camera, the lights and the mesh renderers; each
    // moving mesh the camera or the sun sees becomes a draw item, the still ones go into their
    // merged patches. False without a camera: nothing to draw.
    bool CollectItems(World& world, int width, int height);
    // Sort: the patches nearest first, the opaque items by kind then near to far, the
    // see-through ones far to near, the sun's casters by kind.
    void SortItems();
    // Submit: builds the instanced batches, draws the sun's shadow map, then the meshes, the
    // patches and the sky.
    void SubmitItems();

    // What the last Draw sent to the GPU, for the benchmark and tests: mesh renderers drawn,
    // and the draw calls it took (shadow map, meshes and sky).
    int GetDrawnCount() const { return drawnCount; }
    int GetDrawCallCount() const { return drawCallCount; }

    // Off: one draw call per mesh renderer, nothing merged, the picture unchanged (to compare
    // against).
    void SetInstancing(bool on);
    // Off: no shadow map is drawn and nothing is shaded by it.
    void SetShadows(bool on) { shadows = on; }

private:
    struct Item {
        const MeshRenderer* renderer;
        glm::mat4 model;
        float depth;  // along the view axis, for sorting see-through items back to front
        int shape;
        int detail;  // the round shapes' level of detail (PrimitiveMesh), by their size on screen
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
        int detail;
        GLuint texture;
        bool mirrored;
        std::size_t first;  // in `instances`
        int count;
    };

    struct Found {
        const MeshRenderer* renderer;
        glm::mat4 model;
    };
    void WalkScene(World& world);
    void Walk(const SceneObject& object, const glm::mat4& parent);
    void DrawSky(const glm::mat4& inverseViewProjection, const RenderSettings& settings);
    // Appends the items' instances and batches (consecutive items of one kind share a batch).
    void AddBatches(const std::vector<Item>& items, std::vector<Batch>& batches, bool forShadow);
    void DrawBatches(const std::vector<Batch>& batches, bool forShadow);
    // The shadow maps (the kept one of the still casters, and the one drawn each frame); false
    // when shadows are off.
    bool PrepareShadowMap();
    void DrawShadowMap(const glm::mat4& sunViewProjection, const std::array<glm::vec4, 6>& sunPlanes, const glm::vec3& sunDirection);
    void DrawChunks(const std::array<glm::vec4, 6>& planes, const glm::vec3& eye, bool forShadow);
    const GpuMesh& MeshFor(int shape, int detail);
    ShaderProgram& LitProgram(bool merged, int switches);
    // Uses the lit program of this frame's switches, setting the frame's uniforms on it first
    // when it has not had them yet.
    void UseLitProgram(bool merged, bool textured);

    // The lit programs, one per set of switches (Lit.frag's), for the moving meshes and (the
    // second half) the merged ones; built when first needed.
    static constexpr int kTexturedSwitch = 1, kShadowsSwitch = 2, kFogSwitch = 4, kPointLightsSwitch = 8;
    static constexpr int kLitSwitchSets = 16;
    std::array<std::unique_ptr<ShaderProgram>, 2 * kLitSwitchSets> litPrograms;
    std::array<std::uint64_t, 2 * kLitSwitchSets> litSetUpFor{};  // the submit whose uniforms each holds
    std::uint64_t submitCount = 0;
    int litSwitches = 0;  // this frame's, but for the texture
    ShaderProgram sky;
    ShaderProgram shadowDepth;
    ShaderProgram shadowDepthMerged;
    GlTexture shadowMap, stillShadowMap;
    GlFramebuffer shadowFramebuffer, stillShadowFramebuffer;
    // What the kept map was drawn with, to tell when it is stale.
    glm::mat4 stillShadowViewProjection{0.0f};
    std::uint64_t stillShadowVersion = ~0ull;
    GLuint sampledShadowMap = 0;  // the map the lit pass reads this frame
    std::vector<bool> movingTiles;  // the map's tiles that moving casters covered last frame
    bool shadowCopyCurrent = false;  // the per-frame map holds the kept one's depth outside those
    GlBuffer instanceBuffer;
    GlVertexArray emptyVertexArray;  // the sky's full-screen triangle is made in the vertex shader
    std::array<std::unique_ptr<GpuMesh>, 6 * PrimitiveMesh::kDetails> meshes;
    TextureCache textures;

    // Filled by Collect each frame; kept to reuse their storage.
    std::vector<Found> renderers;
    StaticGeometry still;
    std::vector<const StaticGeometry::Chunk*> visibleChunks;
    std::vector<const Light*> lights;
    const RenderSettings* settings = nullptr;
    std::vector<Item> opaque, transparent, casters;
    // What CollectItems worked out about this frame's view and light, for the other two steps.
    static constexpr int kMaxPointLights = 4;
    struct FrameView {
        const RenderSettings* look = nullptr;
        glm::mat4 viewProjection{1.0f};
        glm::vec3 cameraPosition{0.0f};
        glm::vec3 sunDirection{0.0f};
        glm::vec3 sunColor{0.0f};
        bool shadowed = false;
        glm::mat4 sunViewProjection{1.0f};
        float sunDepthRange = 0.0f;
        std::array<glm::vec4, 6> planes{}, sunPlanes{};
        int pointCount = 0;
        glm::vec3 pointPosition[kMaxPointLights]{};
        glm::vec3 pointColor[kMaxPointLights]{};
        float pointRange[kMaxPointLights]{};
    } frame;
    std::vector<Instance> instances;
    std::vector<Batch> opaqueBatches, transparentBatches, shadowBatches;
    int drawnCount = 0;
    int drawCallCount = 0;
    bool instancing = true;
    bool shadows = true;
    bool prepared = false;  // Prepare has collected this frame's objects
};

}  // namespace cw::gl
