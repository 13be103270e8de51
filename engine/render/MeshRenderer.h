// Draws one built-in mesh at its object's transform with a plain material: a colour, an
// optional generated texture, and whether it casts and takes the sun's shadows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshShape.h"

#include <glm/vec4.hpp>

#include <string>

namespace cw {

class MeshRenderer : public Component {
public:
    static void Register(TypeBuilder<MeshRenderer>& t);

    // --- designer fields ---------------------------------------------------------------------
    MeshShape mesh = MeshShape::Cube;
    glm::vec4 color{1.0f};  // linear RGBA; multiplies the texture
    std::string texture;    // the name of a generated texture; empty: colour only
    bool castShadows = true;
    bool receiveShadows = true;  // off: the sun reaches it whatever stands in the way

    // --- run-time changes (a target turning red when hit, a skin chosen in the shop) ----------
    void SetColor(const glm::vec4& value) { color = value; }
    const glm::vec4& GetColor() const { return color; }
    void SetTexture(const std::string& name) { texture = name; }
    const std::string& GetTexture() const { return texture; }
};

}  // namespace cw
