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
    // The scope's zoomed fields of view in degrees that the wheel steps through while zoomed,
    // widest first (the first is where a zoom press lands). Empty: the rig's own single zoom.
    std::vector<float> zoomSteps;
    // The bullet's speed as it leaves the muzzle, m/s (the "Marksman" ballistics fly it).
    float muzzleSpeed = kDefaultMuzzleSpeed;
    static constexpr float kDefaultMuzzleSpeed = 800.0f;
    static constexpr float kSlowestMuzzle = 100.0f;
    static constexpr float kFastestMuzzle = 2000.0f;
};

template <>
struct FieldCodec<GunEntry> {
    static constexpr const char* kind = "gun";
    static Json Write(const GunEntry& g) {
        return Json{{"name", g.name}, {"price", g.price}, {"zoomMinimum", g.zoomMinimum ? Json(*g.zoomMinimum) : Json()},
                    {"reticle", g.reticle}, {"zoomSteps", FieldCodec<std::vector<float>>::Write(g.zoomSteps)},
                    {"muzzleSpeed", g.muzzleSpeed}};
    }
    // Narrowing fields of view, each above 0 and below 60 (the hip view).
    static void ReadZoomSteps(const Json& v, std::vector<float>& steps, LoadContext& ctx) {
        FieldCodec<std::vector<float>>::Read(v, steps, ctx);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (!(steps[i] > 0.0f && steps[i] < 60.0f))
                throw FieldError("entry " + std::to_string(i) + " is " + Excerpt(v[i]) +
                                 "; a zoomed field of view is above 0 and below 60 degrees");
            if (i > 0 && !(steps[i] < steps[i - 1]))
                throw FieldError("each step narrows the view further, but entry " + std::to_string(i) + " is " +
                                 Excerpt(v[i]) + " after " + Excerpt(v[i - 1]));
        }
    }
    static void ReadMuzzleSpeed(const Json& v, float& speed) {
        const float s = ReadFloat(v);
        if (!(s >= GunEntry::kSlowestMuzzle && s <= GunEntry::kFastestMuzzle))
            throw FieldError(Excerpt(v) + " m/s is no rifle's muzzle speed; it lies from " +
                             std::to_string(int(GunEntry::kSlowestMuzzle)) + " to " + std::to_string(int(GunEntry::kFastestMuzzle)));
        speed = s;
    }
    static void Read(const Json& j, GunEntry& g, LoadContext& ctx) {
        detail::ReadObjectFields(j, {"name", "price", "zoomMinimum", "reticle", "zoomSteps", "muzzleSpeed"}, "a gun", [&](const std::string& key, const Json& v) {
            if (key == "name") FieldCodec<std::string>::Read(v, g.name, ctx);
            else if (key == "price") FieldCodec<std::int32_t>::Read(v, g.price, ctx);
            else if (key == "reticle") FieldCodec<std::string>::Read(v, g.reticle, ctx);
            else if (key == "zoomSteps") ReadZoomSteps(v, g.zoomSteps, ctx);
            else if (key == "muzzleSpeed") ReadMuzzleSpeed(v, g.muzzleSpeed);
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
