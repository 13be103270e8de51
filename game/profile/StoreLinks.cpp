/*
 * Builds store page addresses as plain text. Both page functions join a cleaned base, a fixed path
 * and one encoded identifier.
 */
#include "game/profile/StoreLinks.h"

#include <cstdlib>

namespace cw {

std::string StoreLinks::EncodeQueryValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // The bytes must be unsigned: a negative char would make c >> 4 a negative index into hex. A
    // space (0x20) becomes %20.
    for (const unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string StoreLinks::StoreBase(const std::string& base) {
    std::string chosen = base.empty() ? std::string(kDefaultStoreBase) : base;
    // A variable that is set but empty counts as unset. Trailing slashes are cut after this
    // choice, so they go from either source.
    if (const char* fromEnvironment = std::getenv("CROSSWIND_STORE_BASE"); fromEnvironment && *fromEnvironment)
        chosen = fromEnvironment;
    while (!chosen.empty() && chosen.back() == '/') chosen.pop_back();
    return chosen;
}

std::string StoreLinks::DetailsPage(const std::string& base, const std::string& applicationId) {
    return StoreBase(base) + "/store/apps/details?id=" + EncodeQueryValue(applicationId);
}

std::string StoreLinks::DeveloperPage(const std::string& base, const std::string& developerId) {
    return StoreBase(base) + "/store/apps/dev?id=" + EncodeQueryValue(developerId);
}

}  // namespace cw
