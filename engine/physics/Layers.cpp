/*
 * Maps layer numbers to names and back through a table of 32 strings held per world, with a shared
 * built-in table standing in when no world is current. Lookups scan from layer 0 upwards and
 * compare exactly, and naming a layer runs the same lookup first to keep names unique. Masks are
 * built by turning names into numbers and numbers into bits.
 */
#include "engine/physics/Layers.h"

#include "engine/core/World.h"

#include <array>

namespace cw {

namespace {

constexpr bool IsBuiltInLayer(int layer) {
    return layer == Layers::kDefaultLayer || layer == Layers::kTransparentFXLayer ||
           layer == Layers::kIgnoreRaycastLayer || layer == Layers::kWaterLayer ||
           layer == Layers::kUILayer;
}

using LayerNameTable = std::array<std::string, Layers::kLayerCount>;

LayerNameTable BuiltInNames() {
    LayerNameTable n;
    n[Layers::kDefaultLayer] = "Default";
    n[Layers::kTransparentFXLayer] = "TransparentFX";
    n[Layers::kIgnoreRaycastLayer] = "Ignore CastRay";
    n[Layers::kWaterLayer] = "Water";
    n[Layers::kUILayer] = "UI";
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

int Layers::Of(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = ReadNames();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return ReadNames()[layer];
}

bool Layers::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount || IsBuiltInLayer(layer)) return false;
    // Two layers with one name would make Of ambiguous.
    const int existing = Of(name);
    if (existing >= 0 && existing != layer) return false;
    // An empty name gets past the duplicate check, because Of returns -1 for it, and so clears the
    // layer's name.
    LayerNames()[layer] = std::string(name);
    return true;
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // An unknown name gives -1, which LayerBit turns into 0; "Water" and "UI" give 16 | 32 = 48.
    for (const std::string_view name : names) mask |= LayerBit(Of(name));
    return mask;
}

}  // namespace cw
