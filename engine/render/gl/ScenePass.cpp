#include "engine/render/gl/ScenePass.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace cw::gl {
namespace {

constexpr int kMaxPointLights = 4;

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScale;
    gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform vec3 uSunDirection;   // the way the sunlight travels
uniform vec3 uSunColor;       // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = uColor;
    if (uUseTexture != 0) base *= texture(uTexture, vUv);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i] - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / max(uPointRange[i], 0.001), 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, toLight / max(d, 0.0001)), 0.0) * fade * fade;
    }
    vec3 colour = base.rgb * light;
    if (uFog != 0) {
        float f = exp(-uFogDensity * distance(vWorld, uCameraPosition));
        colour = mix(uFogColor, colour, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(colour, base.a);
}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 colour = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                               : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    fragColor = vec4(colour, 1.0);
}
)";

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
    : lit("lit", kLitVertex, kLitFragment), sky("sky", kSkyVertex, kSkyFragment), emptyVertexArray(MakeVertexArray()) {}

const GpuMesh& ScenePass::MeshFor(int shape) {
    auto& slot = meshes[std::size_t(shape)];
    if (!slot) slot = std::make_unique<GpuMesh>(PrimitiveMesh::Build(static_cast<MeshShape>(shape)));
    return *slot;
}

void ScenePass::Collect(World& world) {
    static const TypeInfo* const rendererType = TypeInfoOf<MeshRenderer>();
    static const TypeInfo* const lightType = TypeInfoOf<Light>();
    static const TypeInfo* const settingsType = TypeInfoOf<RenderSettings>();
    renderers.clear();
    lights.clear();
    settings = nullptr;
    // Inactive subtrees are skipped whole: a story scene keeps most of its levels hidden.
    const std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (!o.IsActiveInScene() || o.IsDestroyed()) return;
        for (const auto& c : o.GetAllComponents()) {
            if (c->IsDestroyed() || !c->IsEnabled()) continue;
            const TypeInfo* type = &c->GetType();
            if (type == rendererType) renderers.push_back(static_cast<const MeshRenderer*>(c.get()));
            else if (type == lightType) lights.push_back(static_cast<const Light*>(c.get()));
            else if (type == settingsType && !settings) settings = static_cast<const RenderSettings*>(c.get());
        }
        for (const auto& child : o.GetChildren()) walk(*child);
    };
    // The active scene first, as RenderSettings::Current and lookups by type see it.
    std::vector<Scene*> scenes = world.GetScenes();
    if (Scene* active = world.GetActiveScene()) {
        std::erase(scenes, active);
        scenes.insert(scenes.begin(), active);
    }
    for (const Scene* s : scenes)
        for (const auto& root : s->GetRoots()) walk(*root);
}

void ScenePass::Draw(World& world, int width, int height) {
    drawnCount = 0;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* camera = Camera::Main();
    if (!camera) return;
    Collect(world);
    const RenderSettings& look = settings ? *settings : DefaultSettings();

    const float aspect = float(std::max(width, 1)) / float(std::max(height, 1));
    const Camera::Lens lens = camera->GetLens();
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect, lens.nearClipPlane, lens.farClipPlane);
    const glm::mat4 view = camera->GetViewMatrix();
    const glm::mat4 viewProjection = projection * view;
    const glm::vec3 cameraPosition = camera->GetTransform().GetPosition();
    const glm::vec3 cameraForward = camera->GetTransform().Forward();

    // --- lights ---------------------------------------------------------------------------------
    glm::vec3 sunDirection = glm::normalize(Transform::EulerToQuat({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1));
    glm::vec3 sunColor{1.0f, 0.96f, 0.9f};
    int pointCount = 0;
    glm::vec3 pointPosition[kMaxPointLights], pointColor[kMaxPointLights];
    float pointRange[kMaxPointLights];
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

    lit.Use();
    lit.Set("uViewProjection", viewProjection);
    lit.Set("uCameraPosition", cameraPosition);
    lit.Set("uSunDirection", sunDirection);
    lit.Set("uSunColor", sunColor);
    lit.Set("uAmbient", Rgb(look.ambientColor));
    lit.Set("uFog", look.fog ? 1 : 0);
    lit.Set("uFogColor", Rgb(look.fogColor));
    lit.Set("uFogDensity", std::max(look.fogDensity, 0.0f));
    lit.Set("uTexture", 0);
    lit.Set("uPointCount", pointCount);
    if (pointCount > 0) {
        glUniform3fv(lit.Location("uPointPosition"), pointCount, &pointPosition[0].x);
        glUniform3fv(lit.Location("uPointColor"), pointCount, &pointColor[0].x);
        glUniform1fv(lit.Location("uPointRange"), pointCount, pointRange);
    }

    // --- what the camera sees -------------------------------------------------------------------
    const auto planes = FrustumPlanes(viewProjection);
    opaque.clear();
    transparent.clear();
    for (const MeshRenderer* r : renderers) {
        if (r->color.a <= 0.0f) continue;
        const glm::mat4 model = r->GetTransform().GetLocalToWorldMatrix();
        const glm::vec3 centre(model[3]);
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const float radius = kShapeRadius[std::size_t(r->mesh)] * scale;
        bool visible = true;
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                visible = false;
                break;
            }
        if (!visible) continue;
        const Item item{r, model, glm::dot(centre - cameraPosition, cameraForward)};
        (r->color.a < 1.0f ? transparent : opaque).push_back(item);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Outward faces wind clockwise on screen through this camera's left-handed projection.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // Near to far, so the software rasteriser's early depth test skips hidden fragments; the sky
    // then fills only what no mesh covered.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    DrawItems(opaque);
    DrawSky(glm::inverse(viewProjection), look);
    lit.Use();
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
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
    glDepthMask(GL_TRUE);
}

void ScenePass::DrawItems(const std::vector<Item>& items) {
    int boundShape = -1;
    GLuint boundTexture = ~0u;
    int cull = -1;
    glActiveTexture(GL_TEXTURE0);
    for (const Item& item : items) {
        const MeshRenderer& r = *item.renderer;
        const int shape = int(r.mesh);
        const GpuMesh& mesh = MeshFor(shape);
        if (shape != boundShape) {
            mesh.Bind();
            boundShape = shape;
        }
        const int wantCull = mesh.IsDoubleSided() ? 0 : 1;
        if (wantCull != cull) {
            if (wantCull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            cull = wantCull;
        }
        const GLuint texture = textures.Get(r.texture);
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            lit.Set("uUseTexture", texture ? 1 : 0);
            boundTexture = texture;
        }
        const glm::mat3 linear(item.model);
        // A mirrored object turns its faces inside out on screen.
        glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
        lit.Set("uModel", item.model);
        lit.Set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
        // Flat ground repeats its texture every 10 m rather than stretching one copy over it.
        glm::vec2 uvScale{1.0f};
        if (r.mesh == MeshShape::Plane)
            uvScale = glm::max(glm::vec2(glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[2]))) / 10.0f,
                               glm::vec2(1.0f));
        lit.Set("uUvScale", uvScale);
        lit.Set("uColor", r.color);
        mesh.Draw();
        ++drawnCount;
    }
}

}  // namespace cw::gl
