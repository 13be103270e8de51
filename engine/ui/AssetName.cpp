/*
 * Accepts a JSON text as an asset name only after IsPlain has passed it, so a refused value throws
 * and leaves the target unchanged.
 */
#include "engine/ui/AssetName.h"

#include <cctype>

namespace cw {

bool AssetName::IsPlain(const std::string& name) {
    // An empty name passes; ".." fails here on its first character.
    if (name.size() > 64 || (!name.empty() && name[0] == '.')) return false;
    // isalnum is undefined for negative values, which a UTF-8 byte can be as plain char.
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

void FieldCodec<AssetName>::Read(const Json& j, AssetName& v, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a name, got " + Excerpt(j));
    const std::string& name = j.get_ref<const std::string&>();
    if (!AssetName::IsPlain(name))
        throw FieldError("expected a plain name of the game's own (letters, digits, '-', '_', '.'), not a path: " +
                         Excerpt(j));
    v = AssetName(name);
}

}  // namespace cw
