// A designer's reference to a sound clip by the name of its definition in assets/sounds
// ("clip:shot"). The clip itself is synthesized once, when the audio system first needs it.
#pragma once

#include "engine/core/FieldCodec.h"

#include <string>

namespace cw {

class AudioClip;

struct ClipRef {
    std::string name;  // empty when none
    // The synthesized clip, or nullptr when there is none of that name.
    const AudioClip* Get() const;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const ClipRef&) const = default;
};

template <>
struct FieldCodec<ClipRef> {
    static constexpr const char* kind = "clip";
    static Json Write(const ClipRef& c) { return c.name.empty() ? Json(nullptr) : Json("clip:" + c.name); }
    // Refuses a clip name that has no definition in assets/sounds.
    static void Read(const Json& j, ClipRef& c, LoadContext& ctx);
};

}  // namespace cw
