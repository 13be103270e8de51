// Meshes that hold still, merged. Once a mesh renderer has kept its pose and look for a few frames
// it is copied, in world space, into one vertex buffer with the other still meshes of its patch of
// ground (32 m squares) and texture, so the software rasteriser walks a buffer per patch instead of
// one instance per mesh, and a patch out of view is skipped whole. A change (a move, a new colour,
// a hidden object) sends the mesh back to the moving ones and its patch is rebuilt without it.
#pragma once

#include "engine/render/gl/GlObject.h"
#include "engine/render/gl/PrimitiveMesh.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace cw {
class MeshRenderer;
}

namespace cw::gl {

class StaticGeometry {
public:
    // The triangles of a patch facing one way along a world axis (+x, -x, +y, -y, +z, -z), or
    // any other way (the last), as a run of its index buffer. A run whose faces all turn away
    // from the camera is left out before the rasteriser ever sees it.
    struct FacingRun {
        GLsizei first = 0;  // in indices
        GLsizei count = 0;
        float low = 0.0f, high = 0.0f;  // the run's extent along its axis
    };
    static constexpr int kFacings = 7;

    // One patch's merged meshes of one texture and facing; attribute 0 position, 1 normal (world
    // space, unnormalised), 2 texture coordinate (textured patches only), 3 colour with whether
    // it takes shadows in its alpha.
    struct Chunk {
        GLuint texture = 0;
        bool doubleSided = false;
        bool casts = false;  // its meshes cast the sun's shadows
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        GLsizei indexCount = 0;
        std::array<FacingRun, kFacings> runs{};
        int meshCount = 0;
        GlVertexArray vertexArray;
        GlBuffer vertices, indices;
        std::vector<const MeshRenderer*> members;  // may hold leavers until the next rebuild
        bool dirty = false;
    };

    // Frames a mesh must hold still before it is merged: a thing that moves every frame (a
    // person, a turning wheel) never is, and one that only pauses (a patrol at its turn) is not
    // merged and pulled out again, rebuilding its patch and the kept shadows each time.
    static constexpr int kSettleFrames = 10;

    void BeginFrame();
    // Called once a frame for each opaque mesh renderer in the scene, with its world matrix and
    // texture; `casts` says whether it casts the sun's shadows. True when it is drawn from its
    // patch this frame (after EndFrame), false when the caller draws it as a moving one.
    bool Track(const MeshRenderer& renderer, const glm::mat4& model, GLuint texture, bool casts);
    // Forgets the renderers not tracked this frame and rebuilds the patches that changed.
    void EndFrame();
    // Drops every merged mesh (when merging is switched off).
    void Clear();

    const std::vector<std::unique_ptr<Chunk>>& GetChunks() const { return chunks; }
    // Changes whenever the merged shadow casters change, so a cached shadow map can tell it is stale.
    std::uint64_t GetCasterVersion() const { return casterVersion; }

private:
    struct Tracked {
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        GLuint texture = 0;
        int shape = 0;
        bool casts = false;
        bool receives = true;
        int stillFrames = 0;
        int chunk = -1;  // index in `chunks`, -1 while it moves
        std::uint64_t seen = 0;
    };
    using Key = std::tuple<int, int, GLuint, bool, bool>;  // patch x, patch z, texture, double-sided, casts

    void Rebuild(int index);
    const MeshData& MeshFor(int shape);

    std::unordered_map<const MeshRenderer*, Tracked> tracked;
    // The renderers in the order the frame met them, with their records: the scene is walked in
    // the same order every frame, so a renderer is mostly found where it was without a lookup.
    struct Met {
        const MeshRenderer* renderer;
        Tracked* record;
    };
    std::vector<Met> metBefore, metNow;
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::map<Key, int> chunkOf;
    std::array<std::optional<MeshData>, 6> meshData;
    std::uint64_t frame = 0;
    std::uint64_t casterVersion = 0;
};

}  // namespace cw::gl
