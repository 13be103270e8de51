/*
 * Keeps one process-wide table of layer names, indexed by layer number, and answers lookups in
 * both directions from it. Masks are built by resolving names to numbers first, so a rename
 * affects later lookups but not masks already made.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace cw {

namespace {

constexpr bool IsBuiltInLayer(int layer) {
    return layer == LayerMask::kDefaultLayer || layer == LayerMask::kTransparentFXLayer ||
           layer == LayerMask::kIgnoreRaycastLayer || layer == LayerMask::kWaterLayer ||
           layer == LayerMask::kUILayer;
}

std::array<std::string, LayerMask::kLayerCount>& LayerNames() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[LayerMask::kDefaultLayer] = "Default";
        n[LayerMask::kTransparentFXLayer] = "TransparentFX";
        n[LayerMask::kIgnoreRaycastLayer] = "Ignore Raycast";
        n[LayerMask::kWaterLayer] = "Water";
        n[LayerMask::kUILayer] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first
    // unnamed one.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerNames()[layer];
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount || IsBuiltInLayer(layer)) return false;
    // Two layers with one name would make NameToLayer ambiguous.
    const int existing = NameToLayer(name);
    // Giving a layer the name it already has is allowed.
    if (existing >= 0 && existing != layer) return false;
    LayerNames()[layer] = std::string(name);
    return true;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // An unknown name gives -1, which LayerBit turns into 0. "Water" and "UI" give 16 | 32 = 48.
    for (const std::string_view name : names) mask |= LayerBit(NameToLayer(name));
    return mask;
}

}  // namespace cw
