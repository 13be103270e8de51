#include "engine/render/gl/ScenePass.h"

#include "engine/render/gl/FrameSignature.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/ShaderSources.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace cw::gl {
namespace {

// The shadow map's side in texels, and how far round the camera it reaches (metres): every
// target a level sets is shaded, the far hills are not.
constexpr int kShadowMapSize = 2048;
constexpr float kShadowReach = 140.0f;
// The map holds still until the camera has moved this far (metres), so the still casters' depth
// is drawn once and kept while the player turns and zooms.
constexpr float kShadowSnap = kShadowReach / 8.0f;
// Indices of merged scenery sent between two flushes of the camera's pass.
constexpr GLsizei kIndicesPerFlush = 60000;
// The map's tiles across, for copying back only the still depth that moving casters covered.
constexpr int kShadowTiles = 64;

// How far each shape reaches from its centre at scale 1, for culling against the view.
constexpr float kShapeRadius[6] = {0.867f, 0.5f, 1.0f, 1.119f, 0.708f, 0.708f};

const RenderSettings& DefaultSettings() {
    static const RenderSettings defaults;
    return defaults;
}

glm::vec3 Rgb(const glm::vec4& c) { return {c.r, c.g, c.b}; }

// The six planes of the view volume, each as (normal, distance) with the inside positive.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<glm::vec4, 6> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

}  // namespace

ScenePass::ScenePass()
    : sky("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      shadowDepth("shadow depth", shaders::kShadowVertex, shaders::kShadowFragment),
      shadowDepthMerged("shadow depth merged", shaders::kShadowMergedVertex, shaders::kShadowFragment),
      instanceBuffer(MakeBuffer()),
      emptyVertexArray(MakeVertexArray()) {
    // The usual ones (the sun's shadows, no fog, no point lights) are built now, so a level's
    // first frames build none and a driver that cannot build them says so at once.
    for (const bool merged : {false, true})
        for (const bool textured : {false, true}) LitProgram(merged, kShadowsSwitch | (textured ? kTexturedSwitch : 0));
}

ShaderProgram& ScenePass::LitProgram(bool merged, int switches) {
    auto& slot = litPrograms[std::size_t((merged ? kLitSwitchSets : 0) + switches)];
    if (!slot) {
        std::string defines;
        if (switches & kTexturedSwitch) defines += "#define TEXTURED\n";
        if (switches & kShadowsSwitch) defines += "#define SHADOWS\n";
        if (switches & kFogSwitch) defines += "#define FOG\n";
        if (switches & kPointLightsSwitch) defines += "#define POINT_LIGHTS\n";
        slot = std::make_unique<ShaderProgram>(merged ? "lit merged" : "lit", merged ? shaders::kMergedVertex : shaders::kLitVertex,
                                               shaders::kLitFragment, defines);
    }
    return *slot;
}

void ScenePass::UseLitProgram(bool merged, bool textured) {
    const int switches = litSwitches | (textured ? kTexturedSwitch : 0);
    ShaderProgram& program = LitProgram(merged, switches);
    program.Use();
    std::uint64_t& setUp = litSetUpFor[std::size_t((merged ? kLitSwitchSets : 0) + switches)];
    if (setUp == submitCount) return;
    setUp = submitCount;
    const RenderSettings& look = *frame.look;
    // Clip space [-1, 1] to the map's [0, 1].
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    program.Set("uViewProjection", frame.viewProjection);
    program.Set("uCameraPosition", frame.cameraPosition);
    program.Set("uSunDirection", frame.sunDirection);
    program.Set("uSunColor", frame.sunColor);
    program.Set("uAmbient", Rgb(look.ambientColor));
    program.Set("uFogColor", Rgb(look.fogColor));
    program.Set("uFogDensity", std::max(look.fogDensity, 0.0f));
    program.Set("uTexture", 0);
    program.Set("uShadowMap", 1);
    program.Set("uShadowMatrix", toTexture * frame.sunViewProjection);
    program.Set("uShadowDepthRange", frame.sunDepthRange);
    program.Set("uPointCount", frame.pointCount);
    if (frame.pointCount > 0) {
        glUniform3fv(program.Location("uPointPosition"), frame.pointCount, &frame.pointPosition[0].x);
        glUniform3fv(program.Location("uPointColor"), frame.pointCount, &frame.pointColor[0].x);
        glUniform1fv(program.Location("uPointRange"), frame.pointCount, frame.pointRange);
    }
}

void ScenePass::SetInstancing(bool on) {
    instancing = on;
    if (!on) still.Clear();
}

const GpuMesh& ScenePass::MeshFor(int shape, int detail) {
    auto& slot = meshes[std::size_t(shape * PrimitiveMesh::kDetails + detail)];
    if (!slot) slot = std::make_unique<GpuMesh>(PrimitiveMesh::Build(static_cast<MeshShape>(shape), detail));
    return *slot;
}

void ScenePass::WalkScene(World& world) {
    renderers.clear();
    lights.clear();
    settings = nullptr;
    // The active scene first, as RenderSettings::Current and lookups by type see it.
    for (const Scene* s : world.GetScenesActiveFirst())
        for (const auto& root : s->GetRoots()) Walk(*root, glm::mat4(1.0f));
}

// The frame's one walk of the scene, for the world matrices. Inactive subtrees are skipped whole
// (a story scene keeps most of its levels hidden), and each world matrix is its parent's times
// its own, worked out once on the way down.
void ScenePass::Walk(const SceneObject& o, const glm::mat4& parent) {
    static const TypeInfo* const rendererType = TypeInfoOf<MeshRenderer>();
    static const TypeInfo* const lightType = TypeInfoOf<Light>();
    static const TypeInfo* const settingsType = TypeInfoOf<RenderSettings>();
    if (!o.IsActiveInScene() || o.IsDestroyed()) return;
    const Transform& t = o.GetTransform();
    // Translation times rotation times scale, built in place.
    glm::mat4 local = glm::mat4_cast(t.GetLocalRotation());
    local[0] *= t.GetLocalScale().x;
    local[1] *= t.GetLocalScale().y;
    local[2] *= t.GetLocalScale().z;
    local[3] = glm::vec4(t.GetLocalPosition(), 1.0f);
    const glm::mat4 model = parent * local;
    for (const auto& c : o.GetAllComponents()) {
        if (c->IsDestroyed() || !c->IsEnabled()) continue;
        const TypeInfo* type = &c->GetType();
        if (type == rendererType) renderers.push_back({static_cast<const MeshRenderer*>(c.get()), model});
        else if (type == lightType) lights.push_back(static_cast<const Light*>(c.get()));
        else if (type == settingsType && !settings) settings = static_cast<const RenderSettings*>(c.get());
    }
    for (const auto& child : o.GetChildren()) Walk(*child, model);
}

namespace {

struct SunView {
    glm::mat4 viewProjection;  // world to the shadow map's clip space
    float depthRange;          // metres from its near plane to its far one
};

// An orthographic view along the sun's rays over a sphere round the camera, its centre snapped to
// a coarse grid so the map stays put (and its still casters' depth can be kept) while the player
// turns, zooms or takes a step.
SunView SunViewAround(const glm::vec3& sunDirection, const glm::vec3& cameraPosition, float reach) {
    const glm::vec3 up = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), sunDirection, up);
    glm::vec3 c = glm::vec3(view * glm::vec4(cameraPosition, 1.0f));
    c = glm::floor(c / kShadowSnap) * kShadowSnap + glm::vec3(kShadowSnap * 0.5f);
    // Reaches `reach` from the camera wherever it sits in its grid cell.
    const float radius = reach + kShadowSnap;
    // Depth reaches well back towards the sun, so tall casters outside the sphere still shade it.
    const float depth = -c.z;
    const glm::mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, depth - 2.0f * radius,
                                            depth + radius);
    return {projection * view, 3.0f * radius};
}

// A depth texture of the shadow map's size with its framebuffer; false when the driver cannot
// draw into one.
bool MakeDepthTarget(GlTexture& texture, GlFramebuffer& framebuffer) {
    texture = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    framebuffer = MakeFramebuffer();
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture.Get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    framebuffer.Release();
    texture.Release();
    return false;
}

}  // namespace

bool ScenePass::PrepareShadowMap() {
    if (!shadows) return false;
    if (!shadowMap) {
        if (!MakeDepthTarget(shadowMap, shadowFramebuffer) || !MakeDepthTarget(stillShadowMap, stillShadowFramebuffer)) {
            // Drawn without shadows rather than not at all.
            shadows = false;
            shadowFramebuffer.Release();
            shadowMap.Release();
            stillShadowFramebuffer.Release();
            stillShadowMap.Release();
            return false;
        }
        stillShadowVersion = ~0ull;
    }
    return true;
}

void ScenePass::DrawShadowMap(const glm::mat4& sunViewProjection, const std::array<glm::vec4, 6>& sunPlanes,
                              const glm::vec3& sunDirection) {
    GLint target = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // Closed shapes cast from their faces turned away from the sun, so lit faces do not shade
    // themselves; open ones from both sides. The offset adds a little more room.
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    // The still casters, drawn again only when they, the sun or the map's place changed.
    const bool stale = stillShadowViewProjection != sunViewProjection || stillShadowVersion != still.GetCasterVersion();
    if (stale) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillShadowFramebuffer.Get());
        glClear(GL_DEPTH_BUFFER_BIT);
        shadowDepthMerged.Use();
        shadowDepthMerged.Set("uLightViewProjection", sunViewProjection);
        DrawChunks(sunPlanes, sunDirection, true);
        stillShadowViewProjection = sunViewProjection;
        stillShadowVersion = still.GetCasterVersion();
        shadowCopyCurrent = false;
    }
    sampledShadowMap = stillShadowMap.Get();
    // The moving ones over a copy of it: the whole map after the still ones changed, otherwise
    // only the tiles the moving ones covered last frame and cover now.
    if (!shadowBatches.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadowFramebuffer.Get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFramebuffer.Get());
        std::vector<bool> covered(std::size_t(kShadowTiles * kShadowTiles), false);
        for (const Item& caster : casters) {
            const glm::vec4 clip = sunViewProjection * caster.model[3];
            const float scale = std::max({glm::length(glm::vec3(caster.model[0])), glm::length(glm::vec3(caster.model[1])),
                                          glm::length(glm::vec3(caster.model[2]))});
            // Its radius in clip units (the orthographic map's x and y scale alike).
            const glm::mat4& m = sunViewProjection;
            const float reach = kShapeRadius[std::size_t(caster.shape)] * scale * glm::length(glm::vec3(m[0][0], m[1][0], m[2][0]));
            const auto tile = [](float c) { return std::clamp(int((c * 0.5f + 0.5f) * float(kShadowTiles)), 0, kShadowTiles - 1); };
            for (int y = tile(clip.y - reach); y <= tile(clip.y + reach); ++y)
                for (int x = tile(clip.x - reach); x <= tile(clip.x + reach); ++x) covered[std::size_t(y * kShadowTiles + x)] = true;
        }
        if (!shadowCopyCurrent || movingTiles.size() != covered.size()) {
            glBlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize, kShadowMapSize, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
        } else {
            constexpr int side = kShadowMapSize / kShadowTiles;
            for (int y = 0; y < kShadowTiles; ++y)
                for (int x = 0; x < kShadowTiles;) {
                    const auto dirty = [&](int tx) {
                        const std::size_t i = std::size_t(y * kShadowTiles + tx);
                        return covered[i] || movingTiles[i];
                    };
                    if (!dirty(x)) {
                        ++x;
                        continue;
                    }
                    int end = x;
                    while (end < kShadowTiles && dirty(end)) ++end;
                    glBlitFramebuffer(x * side, y * side, end * side, (y + 1) * side, x * side, y * side, end * side, (y + 1) * side,
                                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
                    x = end;
                }
        }
        movingTiles = std::move(covered);
        shadowCopyCurrent = true;
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.Get());
        shadowDepth.Use();
        shadowDepth.Set("uLightViewProjection", sunViewProjection);
        DrawBatches(shadowBatches, true);
        sampledShadowMap = shadowMap.Get();
    }
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// =============================================================================================
// The frame: collect the draw items, sort them, submit them
// =============================================================================================

std::uint64_t ScenePass::Prepare(World& world, int width, int height) {
    WalkScene(world);
    prepared = true;
    FrameSignature s;
    s.Add(width);
    s.Add(height);
    s.Add(instancing);
    s.Add(shadows);
    const Camera* camera = Camera::Viewing(world);
    s.Add(camera);
    if (!camera) return s.Value();
    const Camera::Lens lens = camera->GetLens();
    s.Add(lens.fieldOfView);
    s.Add(lens.nearDistance);
    s.Add(lens.farDistance);
    s.Add(camera->GetViewMatrix());
    for (const Found& f : renderers) {
        const MeshRenderer& r = *f.renderer;
        s.Add(f.renderer);
        s.Add(f.model);
        s.Add(r.mesh);
        s.Add(r.color);
        s.AddText(r.texture);
        s.Add(r.castShadows);
        s.Add(r.receiveShadows);
    }
    for (const Light* l : lights) {
        s.Add(l);
        s.Add(l->type);
        s.Add(l->color);
        s.Add(l->intensity);
        s.Add(l->range);
        s.Add(l->GetTransform().GetPosition());
        s.Add(l->GetTransform().Forward());
    }
    const RenderSettings& look = settings ? *settings : DefaultSettings();
    s.Add(look.ambientColor);
    s.Add(look.fog);
    s.Add(look.fogColor);
    s.Add(look.fogDensity);
    s.Add(look.skyTopColor);
    s.Add(look.skyHorizonColor);
    s.Add(look.skyGroundColor);
    return s.Value();
}

void ScenePass::Draw(World& world, int width, int height) {
    ClearTarget();
    if (!CollectItems(world, width, height)) {
        ClearColour();
        return;
    }
    SortItems();
    SubmitItems();
}

void ScenePass::ClearTarget() {
    glClearDepth(1.0);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void ScenePass::ClearColour() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool ScenePass::CollectItems(World& world, int width, int height) {
    drawnCount = 0;
    drawCallCount = 0;
    // The frame's one walk, for the world matrices (Prepare may have made it already).
    if (!prepared) WalkScene(world);
    prepared = false;
    const Camera* camera = Camera::Viewing(world);
    if (!camera) return false;
    const RenderSettings& look = settings ? *settings : DefaultSettings();

    const float aspect = float(std::max(width, 1)) / float(std::max(height, 1));
    const Camera::Lens lens = camera->GetLens();
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect, lens.nearDistance, lens.farDistance);
    const glm::mat4 view = camera->GetViewMatrix();
    const glm::mat4 viewProjection = projection * view;
    const glm::vec3 cameraPosition = camera->GetTransform().GetPosition();
    const glm::vec3 cameraForward = camera->GetTransform().Forward();

    // --- lights ---------------------------------------------------------------------------------
    glm::vec3 sunDirection = glm::normalize(Transform::EulerToQuat({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1));
    glm::vec3 sunColor{1.0f, 0.96f, 0.9f};
    int& pointCount = frame.pointCount;
    pointCount = 0;
    glm::vec3* const pointPosition = frame.pointPosition;
    glm::vec3* const pointColor = frame.pointColor;
    float* const pointRange = frame.pointRange;
    bool haveSun = false;
    for (const Light* l : lights) {
        if (l->type == LightType::Directional) {
            if (haveSun) continue;
            haveSun = true;
            sunDirection = l->GetTransform().Forward();
            sunColor = Rgb(l->color) * l->intensity;
        } else if (pointCount < kMaxPointLights) {
            pointPosition[pointCount] = l->GetTransform().GetPosition();
            pointColor[pointCount] = Rgb(l->color) * l->intensity;
            pointRange[pointCount] = l->range;
            ++pointCount;
        }
    }
    const bool shadowed = PrepareShadowMap() && glm::length(sunColor) > 0.0f;
    const SunView sun = SunViewAround(sunDirection, cameraPosition, std::min(kShadowReach, lens.farDistance));

    // --- what the camera and the sun see --------------------------------------------------------
    const auto planes = FrustumPlanes(viewProjection);
    const auto sunPlanes = FrustumPlanes(sun.viewProjection);
    const auto inside = [](const std::array<glm::vec4, 6>& volume, const glm::vec3& centre, float radius) {
        for (const glm::vec4& p : volume)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    };
    // Pixels across half the drawing's height per metre at one metre's depth.
    const float pixelsPerMetre = float(std::max(height, 1)) * 0.5f / std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    opaque.clear();
    transparent.clear();
    casters.clear();
    still.BeginFrame();
    for (const Found& found : renderers) {
        const MeshRenderer* r = found.renderer;
        if (r->color.a <= 0.0f) continue;
        const glm::mat4& model = found.model;
        // See-through things let the light pass; a flat plane is ground and has nothing below it
        // to shade (and filling the map with it would cost the most).
        const bool castsAny = r->castShadows && r->color.a >= 1.0f && r->mesh != MeshShape::Plane;
        const GLuint texture = textures.Get(r->texture);
        if (instancing && r->color.a >= 1.0f && still.Track(*r, model, texture, castsAny)) continue;
        const glm::vec3 centre(model[3]);
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const float radius = kShapeRadius[std::size_t(r->mesh)] * scale;
        const bool seen = inside(planes, centre, radius);
        const bool casts = shadowed && castsAny && inside(sunPlanes, centre, radius);
        if (!seen && !casts) continue;
        const float depth = glm::dot(centre - cameraPosition, cameraForward);
        // A head or a hand 80 m off covers a few pixels: it needs no 500 triangles.
        const float pixels = depth > radius ? radius * pixelsPerMetre / depth : 1e9f;
        const int detail = pixels >= 20.0f ? 0 : pixels >= 5.0f ? 1 : 2;
        Item item{r, model, depth, int(r->mesh), detail, texture, glm::determinant(glm::mat3(model)) < 0.0f};
        if (casts) {
            // The map's texels are a hand wide.
            casters.push_back(item);
            casters.back().detail = PrimitiveMesh::kDetails - 1;
        }
        if (!seen) continue;
        (r->color.a < 1.0f ? transparent : opaque).push_back(item);
    }
    still.EndFrame();
    drawnCount = int(opaque.size() + transparent.size());
    // The merged patches in view, nearest first so the rasteriser's early depth test skips what
    // they hide, and the flat ground (seen from both sides) after the rest: it lies behind them.
    visibleChunks.clear();
    for (const auto& chunk : still.GetChunks())
        if (chunk->meshCount > 0 && inside(planes, chunk->centre, chunk->radius)) {
            visibleChunks.push_back(chunk.get());
            drawnCount += chunk->meshCount;
        }

    frame.look = &look;
    frame.viewProjection = viewProjection;
    frame.cameraPosition = cameraPosition;
    frame.sunDirection = sunDirection;
    frame.sunColor = sunColor;
    frame.shadowed = shadowed;
    frame.sunViewProjection = sun.viewProjection;
    frame.sunDepthRange = sun.depthRange;
    frame.planes = planes;
    frame.sunPlanes = sunPlanes;
    return true;
}

void ScenePass::SortItems() {
    const glm::vec3 cameraPosition = frame.cameraPosition;
    std::sort(visibleChunks.begin(), visibleChunks.end(), [&](const StaticGeometry::Chunk* a, const StaticGeometry::Chunk* b) {
        if (a->doubleSided != b->doubleSided) return b->doubleSided;
        return glm::distance(a->centre, cameraPosition) - a->radius < glm::distance(b->centre, cameraPosition) - b->radius;
    });
    // Near to far within each kind, so the software rasteriser's early depth test skips hidden
    // fragments; the sky then fills only what no mesh covered.
    const auto byKind = [](const Item& a, const Item& b) {
        if (a.shape != b.shape) return a.shape < b.shape;
        if (a.detail != b.detail) return a.detail < b.detail;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        return a.depth < b.depth;
    };
    std::sort(opaque.begin(), opaque.end(), byKind);
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    std::sort(casters.begin(), casters.end(), [](const Item& a, const Item& b) {
        return a.shape != b.shape ? a.shape < b.shape : a.mirrored < b.mirrored;  // one detail for all
    });
}

void ScenePass::SubmitItems() {
    const RenderSettings& look = *frame.look;
    const glm::mat4& viewProjection = frame.viewProjection;
    const glm::vec3& cameraPosition = frame.cameraPosition;
    const glm::vec3& sunDirection = frame.sunDirection;
    const bool shadowed = frame.shadowed;
    const SunView sun{frame.sunViewProjection, frame.sunDepthRange};
    const auto& planes = frame.planes;
    const auto& sunPlanes = frame.sunPlanes;
    const int pointCount = frame.pointCount;

    instances.clear();
    opaqueBatches.clear();
    transparentBatches.clear();
    shadowBatches.clear();
    AddBatches(opaque, opaqueBatches, false);
    AddBatches(transparent, transparentBatches, false);
    AddBatches(casters, shadowBatches, true);
    // A fresh store each frame (the driver may still be reading last frame's), only as big as
    // this frame's moving meshes need: once the scenery is merged that is little.
    if (!instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    }

    // --- the shadow map ---------------------------------------------------------------------------
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (shadowed) DrawShadowMap(sun.viewProjection, sunPlanes, sunDirection);

    // The lit programs this frame draws with: its switches, and their uniforms set as each is
    // first used.
    litSwitches = (shadowed ? kShadowsSwitch : 0) | (look.fog ? kFogSwitch : 0) | (pointCount > 0 ? kPointLightsSwitch : 0);
    ++submitCount;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowed ? sampledShadowMap : 0);
    glActiveTexture(GL_TEXTURE0);

    // The moving ones first: the gun in hand and the people are near or small, and what they
    // cover of the merged scenery behind is then never shaded.
    glDisable(GL_BLEND);
    DrawBatches(opaqueBatches, false);
    DrawChunks(planes, cameraPosition, false);
    DrawSky(glm::inverse(viewProjection), look);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(transparentBatches, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

// The merged patches: for the shadow map every casting one inside the sun's view, for the
// camera the ones found in view (nearest first). Each leaves out its runs of faces that all turn
// away: from the camera, or for the sun's map those facing the sun (it is drawn from back faces).
void ScenePass::DrawChunks(const std::array<glm::vec4, 6>& planes, const glm::vec3& eye, bool forShadow) {
    const auto inside = [&](const StaticGeometry::Chunk& c) {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c.centre) + p.w < -c.radius) return false;
        return true;
    };
    std::vector<const StaticGeometry::Chunk*> shadowChunks;
    if (forShadow)
        for (const auto& chunk : still.GetChunks())
            if (chunk->casts && chunk->meshCount > 0 && inside(*chunk)) shadowChunks.push_back(chunk.get());
    // For the sun `eye` is the way its light travels; every face seen from it faces the same way.
    const auto turnedAway = [&](const StaticGeometry::FacingRun& run, int facing) {
        if (facing == StaticGeometry::kFacings - 1) return false;
        const int axis = facing / 2;
        const bool positive = facing % 2 == 0;
        if (forShadow) return positive ? eye[axis] < 0.0f : eye[axis] > 0.0f;  // lit side: culled anyway
        return positive ? eye[axis] <= run.low : eye[axis] >= run.high;
    };
    GLuint boundTexture = ~0u;
    int cull = -1;
    GLsizei sinceFlush = 0;
    glActiveTexture(GL_TEXTURE0);
    // Outward faces wind clockwise on screen through the camera's left-handed projection,
    // anticlockwise through the sun's right-handed one (mirrored meshes were wound back).
    glFrontFace(forShadow ? GL_CCW : GL_CW);
    GLsizei firsts[StaticGeometry::kFacings], counts[StaticGeometry::kFacings];
    const void* offsets[StaticGeometry::kFacings];
    for (const StaticGeometry::Chunk* chunk : forShadow ? shadowChunks : visibleChunks) {
        const int wantCull = chunk->doubleSided ? 0 : 1;
        GLsizei runs = 0;
        for (int f = 0; f < StaticGeometry::kFacings; ++f) {
            const StaticGeometry::FacingRun& run = chunk->runs[std::size_t(f)];
            if (run.count == 0 || (wantCull && turnedAway(run, f))) continue;
            // Neighbouring runs go as one.
            if (runs > 0 && firsts[runs - 1] + counts[runs - 1] == run.first) {
                counts[runs - 1] += run.count;
                continue;
            }
            firsts[runs] = run.first;
            counts[runs] = run.count;
            ++runs;
        }
        for (GLsizei i = 0; i < runs; ++i) offsets[i] = reinterpret_cast<const void*>(std::size_t(firsts[i]) * sizeof(std::uint32_t));
        if (runs == 0) continue;
        if (wantCull != cull) {
            if (wantCull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            cull = wantCull;
        }
        if (!forShadow && chunk->texture != boundTexture) {
            if (boundTexture == ~0u || (boundTexture != 0) != (chunk->texture != 0)) UseLitProgram(true, chunk->texture != 0);
            glBindTexture(GL_TEXTURE_2D, chunk->texture);
            boundTexture = chunk->texture;
        }
        glBindVertexArray(chunk->vertexArray.Get());
        glMultiDrawElements(GL_TRIANGLES, counts, GL_UNSIGNED_INT, offsets, runs);
        ++drawCallCount;
        if (!forShadow) {
            for (GLsizei i = 0; i < runs; ++i) sinceFlush += counts[i];
            // A software rasteriser starts on what it has been given while the rest is sent:
            // hand it the work in a few parts rather than all at the end.
            if (sinceFlush >= kIndicesPerFlush) {
                glFlush();
                sinceFlush = 0;
            }
        }
    }
}

void ScenePass::DrawSky(const glm::mat4& inverseViewProjection, const RenderSettings& look) {
    // At the far plane with depth testing on, without writing depth: only uncovered pixels.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    sky.Use();
    sky.Set("uInverseViewProjection", inverseViewProjection);
    sky.Set("uTop", Rgb(look.skyTopColor));
    sky.Set("uHorizon", Rgb(look.skyHorizonColor));
    sky.Set("uGround", Rgb(look.skyGroundColor));
    glBindVertexArray(emptyVertexArray.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCallCount;
    glDepthMask(GL_TRUE);
}

void ScenePass::AddBatches(const std::vector<Item>& items, std::vector<Batch>& batches, bool forShadow) {
    for (const Item& item : items) {
        const MeshRenderer& r = *item.renderer;
        const glm::mat3 linear(item.model);
        const glm::mat3 normal = glm::transpose(glm::inverse(linear));
        // Flat ground repeats its texture every 10 m rather than stretching one copy over it.
        glm::vec2 uvScale{1.0f};
        if (r.mesh == MeshShape::Plane)
            uvScale = glm::max(glm::vec2(glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[2]))) / 10.0f,
                               glm::vec2(1.0f));
        instances.push_back({item.model, r.color,
                             {glm::vec4(normal[0], uvScale.x), glm::vec4(normal[1], uvScale.y),
                              glm::vec4(normal[2], r.receiveShadows ? 1.0f : 0.0f)}});
        // The shadow map needs no texture.
        const GLuint texture = forShadow ? 0 : item.texture;
        const bool mirrored = item.mirrored;
        if (instancing && !batches.empty()) {
            Batch& last = batches.back();
            if (last.shape == item.shape && last.detail == item.detail && last.texture == texture && last.mirrored == mirrored) {
                ++last.count;
                continue;
            }
        }
        batches.push_back({item.shape, item.detail, texture, mirrored, instances.size() - 1, 1});
    }
}

void ScenePass::DrawBatches(const std::vector<Batch>& batches, bool forShadow) {
    GLuint boundTexture = ~0u;
    int cull = -1;
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& batch : batches) {
        const GpuMesh& mesh = MeshFor(batch.shape, batch.detail);
        mesh.BindInstances(instanceBuffer.Get(), batch.first * sizeof(Instance), GLsizei(sizeof(Instance)));
        const int wantCull = mesh.IsDoubleSided() ? 0 : 1;
        if (wantCull != cull) {
            if (wantCull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            cull = wantCull;
        }
        if (!forShadow) {
            if (batch.texture != boundTexture) {
                if (boundTexture == ~0u || (boundTexture != 0) != (batch.texture != 0)) UseLitProgram(false, batch.texture != 0);
                glBindTexture(GL_TEXTURE_2D, batch.texture);
                boundTexture = batch.texture;
            }
        }
        // Outward faces wind clockwise on screen through the camera's left-handed projection,
        // anticlockwise through the sun's right-handed one; a mirrored object swaps them.
        glFrontFace(batch.mirrored == forShadow ? GL_CW : GL_CCW);
        mesh.DrawInstanced(batch.count);
        ++drawCallCount;
    }
}

}  // namespace cw::gl
