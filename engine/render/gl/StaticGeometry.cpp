/*
 * Decides frame by frame which meshes have held still long enough to merge, and keeps one
 * world-space buffer per patch, texture, sidedness and shadow casting. A frame runs BeginFrame,
 * then Track for the renderers, then EndFrame; only after that do the buffers match what Track
 * answered. Track just marks chunks dirty and EndFrame calls Rebuild, so several changes to one
 * patch cost a single rebuild. Chunks leave the list only in Clear, which keeps the indices held
 * by the records and the key map valid.
 */
#include "engine/render/gl/StaticGeometry.h"

#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace cw::gl {
namespace {

constexpr float kPatchSize = 32.0f;  // metres: small enough to cull, big enough to keep calls few

// Merged meshes are opaque, so the colour's alpha carries whether the surface takes shadows.
struct MergedVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 colorAndReceives;
};

}  // namespace

// Builds a shape's mesh at first use and keeps it, even through Clear. The shape indexes a
// six-slot array unchecked, so it must be 0 to 5.
const MeshData& StaticGeometry::MeshFor(int shape) {
    auto& slot = meshData[std::size_t(shape)];
    if (!slot) slot = PrimitiveMesh::Build(static_cast<MeshShape>(shape));
    return *slot;
}

void StaticGeometry::BeginFrame() {
    ++frame;
    // Last frame's order becomes the one to compare with, and the older list is emptied for reuse.
    std::swap(metBefore, metNow);
    metNow.clear();
}

// Compares the renderer with its record: any difference restarts the count, while enough equal
// frames put it in a chunk. The first meeting sets the count to 0 and the next ten raise it to 10,
// so a mesh that never changes is merged at its eleventh Track.
bool StaticGeometry::Track(const MeshRenderer& renderer, const glm::mat4& model, GLuint texture, bool casts) {
    const std::size_t at = metNow.size();
    bool added = false;
    Tracked* record = nullptr;
    // When a renderer appears or goes, those after it shift place and take the map lookup for one
    // frame; the next frame they line up again.
    if (at < metBefore.size() && metBefore[at].renderer == &renderer) {
        record = metBefore[at].record;  // records stay put in the map until erased
    } else {
        auto [it, fresh] = tracked.try_emplace(&renderer);
        record = &it->second;
        added = fresh;
    }
    metNow.push_back({&renderer, record});
    Tracked& t = *record;
    const int shape = int(renderer.mesh);
    const bool same = !added && t.model == model && t.color == renderer.color && t.texture == texture && t.shape == shape &&
                      t.casts == casts && t.receives == renderer.receiveShadows;
    if (!same) {
        // The old chunk is marked before the record is overwritten, as the reset to -1 loses its
        // index.
        if (t.chunk >= 0) chunks[std::size_t(t.chunk)]->dirty = true;
        t = Tracked{model, renderer.color, texture, shape, casts, renderer.receiveShadows, 0, -1, 0};
    } else if (t.stillFrames < kSettleFrames) {
        ++t.stillFrames;
    }
    t.seen = frame;
    if (t.chunk < 0 && t.stillFrames >= kSettleFrames) {
        const bool doubleSided = renderer.mesh == MeshShape::Plane || renderer.mesh == MeshShape::Quad;
        // The mesh's origin picks the patch. Floor keeps squares even across zero: x = -5 gives -1
        // and x = 70 gives 2, where truncation would put -5 and 5 in the same square.
        const Key key{int(std::floor(model[3].x / kPatchSize)), int(std::floor(model[3].z / kPatchSize)), texture, doubleSided,
                      casts};
        // The would-be index is the list's current size, so a new key must be followed at once by
        // the push of its chunk.
        auto [slot, fresh] = chunkOf.try_emplace(key, int(chunks.size()));
        if (fresh) {
            auto chunk = std::make_unique<Chunk>();
            chunk->texture = texture;
            chunk->doubleSided = doubleSided;
            chunk->casts = casts;
            chunks.push_back(std::move(chunk));
        }
        Chunk& chunk = *chunks[std::size_t(slot->second)];
        chunk.members.push_back(&renderer);
        chunk.dirty = true;
        t.chunk = slot->second;
    }
    return t.chunk >= 0;
}

void StaticGeometry::EndFrame() {
    // Every record met this frame (a renderer is met once): none to forget.
    if (metNow.size() != tracked.size())
        for (auto it = tracked.begin(); it != tracked.end();) {
            if (it->second.seen == frame) {
                ++it;
                continue;
            }
            // Gone, hidden, see-through or switched off: its patch no longer holds it.
            if (it->second.chunk >= 0) chunks[std::size_t(it->second.chunk)]->dirty = true;
            // Records erased here are absent from metNow, so the pointers it hands to the next
            // frame stay good.
            it = tracked.erase(it);
        }
    // Rebuilding waits until the leavers are erased, since Rebuild keeps the members whose record
    // still names the chunk.
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i]->dirty) Rebuild(int(i));
}

void StaticGeometry::Clear() {
    metBefore.clear();
    metNow.clear();
    tracked.clear();
    chunks.clear();
    chunkOf.clear();
    // The merged casters are gone as well, so a shadow map kept from them must count as stale.
    ++casterVersion;
}

// Makes a chunk's buffers anew from its members' records: drops leavers, moves vertices into world
// space, sorts triangles by facing, then uploads. Members serve only as keys here and are not
// dereferenced, as a leaver may already be destroyed.
void StaticGeometry::Rebuild(int index) {
    Chunk& chunk = *chunks[std::size_t(index)];
    chunk.dirty = false;
    if (chunk.casts) ++casterVersion;
    std::erase_if(chunk.members, [&](const MeshRenderer* m) {
        const auto it = tracked.find(m);
        return it == tracked.end() || it->second.chunk != index;
    });
    // A renderer that left and came back within one frame is listed twice.
    std::sort(chunk.members.begin(), chunk.members.end());
    chunk.members.erase(std::unique(chunk.members.begin(), chunk.members.end()), chunk.members.end());

    std::vector<MergedVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::array<std::vector<std::uint32_t>, kFacings> byFacing;
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const MeshRenderer* member : chunk.members) {
        const Tracked& t = tracked.at(member);
        const MeshData& mesh = MeshFor(t.shape);
        const glm::mat3 linear(t.model);
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        // Flat ground repeats its texture every 10 m, as the instanced path draws it.
        glm::vec2 uvScale{1.0f};
        if (t.shape == int(MeshShape::Plane))
            uvScale = glm::max(glm::vec2(glm::length(glm::vec3(t.model[0])), glm::length(glm::vec3(t.model[2]))) / 10.0f,
                               glm::vec2(1.0f));
        // Mesh indices count from the mesh's own first vertex, so each is shifted by the vertices
        // already merged.
        const auto base = std::uint32_t(vertices.size());
        for (const MeshVertex& v : mesh.vertices) {
            const glm::vec3 p(t.model * glm::vec4(v.position, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
            vertices.push_back({p, normalMatrix * v.normal, v.uv * uvScale, glm::vec4(glm::vec3(t.color), t.receives ? 1.0f : 0.0f)});
        }
        // A mirrored mesh is turned inside out by its matrix: wind it back.
        const bool mirrored = glm::determinant(linear) < 0.0f;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const std::uint32_t a = base + mesh.indices[i];
            const std::uint32_t b = base + mesh.indices[mirrored ? i + 2 : i + 1];
            const std::uint32_t c = base + mesh.indices[mirrored ? i + 1 : i + 2];
            // Taken from the world positions after rewinding, so it points to the side the
            // triangle really faces.
            const glm::vec3 face = glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
            // Starts at the catch-all run; a face within about 0.8 degrees of an axis replaces it.
            // A face of (0, -4, 0) gives axis 1 and a negative sign, so 1 * 2 + 1 = 3, the -y run.
            // A triangle without area has length 0 and stays in the last run.
            int facing = kFacings - 1;
            for (int axis = 0; axis < 3; ++axis)
                if (std::abs(face[axis]) > 0.9999f * glm::length(face)) facing = axis * 2 + (face[axis] < 0.0f ? 1 : 0);
            byFacing[std::size_t(facing)].insert(byFacing[std::size_t(facing)].end(), {a, b, c});
        }
    }
    for (int f = 0; f < kFacings; ++f) {
        auto& list = byFacing[std::size_t(f)];
        FacingRun& run = chunk.runs[std::size_t(f)];
        run.first = GLsizei(indices.size());
        run.count = GLsizei(list.size());
        run.low = std::numeric_limits<float>::max();
        run.high = std::numeric_limits<float>::lowest();
        // Dividing the run number by two gives its axis back: 3 / 2 = 1, y. The last run has no
        // axis, so like an empty run it keeps low above high.
        if (f < kFacings - 1)
            for (const std::uint32_t i : list) {
                run.low = std::min(run.low, vertices[i].position[f / 2]);
                run.high = std::max(run.high, vertices[i].position[f / 2]);
            }
        indices.insert(indices.end(), list.begin(), list.end());
        list.clear();
    }
    chunk.meshCount = int(chunk.members.size());
    chunk.indexCount = GLsizei(indices.size());
    // A sphere round the box of the real vertices, so meshes reaching past their patch are
    // covered. A box 32 by 0 by 24 has a diagonal of 40 and a radius of 20.
    chunk.centre = chunk.meshCount ? (low + high) * 0.5f : glm::vec3(0.0f);
    chunk.radius = chunk.meshCount ? glm::length(high - low) * 0.5f : 0.0f;
    // An emptied chunk gives up its GL objects but keeps its slot and key, and makes new ones if
    // meshes settle there again.
    if (!chunk.meshCount) {
        chunk.vertexArray.Release();
        chunk.vertices.Release();
        chunk.indices.Release();
        return;
    }
    if (!chunk.vertexArray) {
        chunk.vertexArray = MakeVertexArray();
        chunk.vertices = MakeBuffer();
        chunk.indices = MakeBuffer();
    }
    // The vertex array is bound first because it records the index buffer binding and the
    // attribute layout; it is unbound last so later bindings do not alter it.
    glBindVertexArray(chunk.vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, chunk.vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MergedVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunk.indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(MergedVertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MergedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MergedVertex, normal)));
    // Every attribute fetched costs the software rasteriser: an untextured patch reads no
    // texture coordinates.
    if (chunk.texture) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MergedVertex, uv)));
    } else {
        glDisableVertexAttribArray(2);
    }
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MergedVertex, colorAndReceives)));
    glBindVertexArray(0);
}

}  // namespace cw::gl
