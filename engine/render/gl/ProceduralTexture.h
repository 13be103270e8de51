// The material textures generated in code by name ("checker", "grid", "noise", "stripes",
// "hoops", "dots", "concrete", "grass", "brick", "wood", "metal", "sand", "water", "camo"): tileable RGBA images a
// material's colour multiplies. Pure CPU work, so the catalogue is checked without a GPU.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw::gl {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // RGBA, bottom row first (as OpenGL reads it)
};

class ProceduralTexture {
public:
    // Nothing for a name that is not in the catalogue.
    static std::optional<RgbaImage> Generate(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace cw::gl
