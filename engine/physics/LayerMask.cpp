/*
 * Translates between layer numbers, names and bit masks. Each world holds its own name table,
 * seeded with the built-in names, and lookups read the current world's table or a fixed built-in
 * one when there is none. Renaming writes to the current world's table only.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/World.h"

#include <array>

namespace cw {

namespace {

constexpr bool IsBuiltInLayer(int layer) {
    return layer == LayerMask::kDefaultLayer || layer == LayerMask::kTransparentFXLayer ||
           layer == LayerMask::kIgnoreRaycastLayer || layer == LayerMask::kWaterLayer ||
           layer == LayerMask::kUILayer;
}

using LayerNameTable = std::array<std::string, LayerMask::kLayerCount>;

LayerNameTable BuiltInNames() {
    LayerNameTable n;
    n[LayerMask::kDefaultLayer] = "Default";
    n[LayerMask::kTransparentFXLayer] = "TransparentFX";
    n[LayerMask::kIgnoreRaycastLayer] = "Ignore Raycast";
    n[LayerMask::kWaterLayer] = "Water";
    n[LayerMask::kUILayer] = "UI";
    return n;
}

// Each world names its own layers beyond the built-in ones.
struct LayerNameState : WorldSubsystem {
    LayerNameTable names = BuiltInNames();
};

LayerNameTable& LayerNames() { return World::Current().GetSubsystem<LayerNameState>().names; }

// Outside any world only the built-in names are known.
const LayerNameTable& ReadNames() {
    static const LayerNameTable builtIn = BuiltInNames();
    return World::TryCurrent() ? LayerNames() : builtIn;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = ReadNames();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // Out of range gives the same empty string as a layer without a name.
    if (layer < 0 || layer >= kLayerCount) return {};
    return ReadNames()[layer];
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    // Built-in layers keep their names, so those resolve alike in every world.
    if (layer < 0 || layer >= kLayerCount || IsBuiltInLayer(layer)) return false;
    // Two layers with one name would make NameToLayer ambiguous.
    const int existing = NameToLayer(name);
    // Giving a layer its present name again succeeds. An empty name finds -1 above, so it passes
    // too and clears the layer's name.
    if (existing >= 0 && existing != layer) return false;
    LayerNames()[layer] = std::string(name);
    return true;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (const std::string_view name : names) mask |= LayerBit(NameToLayer(name));
    return mask;
}

}  // namespace cw
