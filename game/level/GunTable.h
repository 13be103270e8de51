// The guns, one row each in gun index order (data/Guns.json): the name the gear screen shows,
// the price, the zoom slider's lower bound while the gun is in use, and its scope's reticle. The
// gear screen, the scope overlays and the zoom slider all read this one table.
#pragma once

#include "engine/anim/AnimatorState.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/RegistryFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cw {

struct GunEntry {
    std::string name;
    std::int32_t price = 0;
    std::optional<float> zoomMinimum;  // none: the zoom slider keeps the scene's minimum
    std::string reticle;               // the reticle the scope overlay draws ("duplex", ...)
};

template <>
struct FieldCodec<GunEntry> {
    static constexpr const char* kind = "gun";
    static Json Write(const GunEntry& g) {
        return Json{{"name", g.name}, {"price", g.price}, {"zoomMinimum", g.zoomMinimum ? Json(*g.zoomMinimum) : Json()},
                    {"reticle", g.reticle}};
    }
    static void Read(const Json& j, GunEntry& g, LoadContext& ctx) {
        detail::ReadObjectFields(j, {"name", "price", "zoomMinimum", "reticle"}, "a gun", [&](const std::string& key, const Json& v) {
            if (key == "name") FieldCodec<std::string>::Read(v, g.name, ctx);
            else if (key == "price") FieldCodec<std::int32_t>::Read(v, g.price, ctx);
            else if (key == "reticle") FieldCodec<std::string>::Read(v, g.reticle, ctx);
            else if (v.is_null()) g.zoomMinimum.reset();
            else g.zoomMinimum = ReadFloat(v);
        });
    }
};

class GunTable : public Asset {
public:
    static void Register(TypeBuilder<GunTable>& t);

    std::vector<GunEntry> guns;

    // The row of gun `index`, or nullptr past the table.
    const GunEntry* Find(int index) const;
};

}  // namespace cw
