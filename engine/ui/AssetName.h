// The name of something the game ships (a font family, a generated sprite): a plain name that is
// looked up inside the game's assets, never a path. Anything else is refused at load.
#pragma once

#include "engine/core/FieldCodec.h"

#include <string>

namespace cw {

// A text in every other way: it converts to and from std::string.
class AssetName : public std::string {
public:
    using std::string::string;
    AssetName(std::string name) : std::string(std::move(name)) {}

    // Letters, digits, '-', '_' and '.', not starting with '.', at most 64 characters; or empty.
    static bool IsPlain(const std::string& name);
};

template <>
struct FieldCodec<AssetName> {
    static constexpr const char* kind = "text";
    static Json Write(const AssetName& v) { return static_cast<const std::string&>(v); }
    static void Read(const Json& j, AssetName& v, LoadContext&);
};

}  // namespace cw
