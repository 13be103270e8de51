// One skin of the gun model: the renderers it dresses and, for renderer j, texture j.
#pragma once

#include "engine/core/ObjectKeys.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

#include <string>
#include <vector>

namespace cw {

struct GunSkin {
    std::vector<Ref<MeshRenderer>> mesh;
    std::vector<std::string> mat;  // generated texture names
};

// {"mesh": ["@Path#MeshRenderer", ...], "mat": ["camo", ...]}
template <>
struct FieldCodec<GunSkin> {
    static constexpr const char* kind = "gunSkin";
    static Json Write(const GunSkin& s) {
        return Json{{"mesh", FieldCodec<std::vector<Ref<MeshRenderer>>>::Write(s.mesh)},
                    {"mat", FieldCodec<std::vector<std::string>>::Write(s.mat)}};
    }
    static void Read(const Json& j, GunSkin& s, LoadContext& ctx) {
        detail::ReadObjectFields(j, {"mesh", "mat"}, "a gun skin", [&](const std::string& key, const Json& v) {
            if (key == "mesh") FieldCodec<std::vector<Ref<MeshRenderer>>>::Read(v, s.mesh, ctx);
            else FieldCodec<std::vector<std::string>>::Read(v, s.mat, ctx);
        });
    }
};

}  // namespace cw
