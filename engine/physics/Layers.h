// Named collision layers (0..31) and the bit masks queries filter with.
// Layers 0, 1, 2, 4 and 5 carry fixed names; the game names the others once at start-up.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cw {

class Layers {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefaultLayer = 0;
    static constexpr int kTransparentFXLayer = 1;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kWaterLayer = 4;
    static constexpr int kUILayer = 5;

    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNothing = 0u;
    // What a query sees when it names no mask: everything but "Ignore CastRay".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

    static constexpr std::uint32_t LayerBit(int layer) {
        return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u;
    }

    // -1 when no layer has that name.
    static int Of(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);

    // Names a free layer (3 and 6..31); the built-in names cannot be changed. Not thread-safe:
    // call while setting the game up, before any query reads names. False if refused.
    static bool SetLayerName(int layer, std::string_view name);

    // Union of the named layers; unknown names add nothing.
    static std::uint32_t Mask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static std::uint32_t Mask(const Names&... names) {
        return Mask({std::string_view(names)...});
    }
};

}  // namespace cw
