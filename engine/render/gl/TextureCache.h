// The material textures on the GPU, generated once per name on first use and kept for the
// renderer's life; a name the catalogue does not know is reported once and drawn as colour only.
#pragma once

#include "engine/render/gl/GlObject.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace cw::gl {

class TextureCache {
public:
    // 0 for an empty or unknown name.
    GLuint Get(const std::string& name);

private:
    std::unordered_map<std::string, GlTexture> textures;
    std::unordered_set<std::string> unknown;
};

}  // namespace cw::gl
