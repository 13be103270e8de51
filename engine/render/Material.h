// A surface look a designer can hand to a mesh renderer in one piece: its colour and generated
// texture ("metal", "camo", ... or none). Skins and random scenery looks are lists of these.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/ObjectKeys.h"
#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <string>

namespace cw {

struct Material {
    glm::vec4 color{1.0f};
    std::string texture;  // empty: colour only

    bool operator==(const Material&) const = default;

    void ApplyTo(MeshRenderer& renderer) const {
        renderer.SetColor(color);
        renderer.SetTexture(texture);
    }
    static Material Of(const MeshRenderer& renderer) { return {renderer.GetColor(), renderer.GetTexture()}; }
};

// {"color": [r, g, b, a], "texture": "metal"}; keys left out keep white and no texture.
template <>
struct FieldCodec<Material> {
    static constexpr const char* kind = "material";
    static Json Write(const Material& m) { return Json{{"color", FieldCodec<glm::vec4>::Write(m.color)}, {"texture", m.texture}}; }
    static void Read(const Json& j, Material& m, LoadContext& ctx) {
        detail::ReadObjectFields(j, {"color", "texture"}, "a material", [&](const std::string& key, const Json& v) {
            if (key == "color") FieldCodec<glm::vec4>::Read(v, m.color, ctx);
            else FieldCodec<std::string>::Read(v, m.texture, ctx);
        });
    }
};

}  // namespace cw
