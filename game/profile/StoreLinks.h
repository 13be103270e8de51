// The addresses the menus open in the platform's browser or store: the details page of a game,
// the maker's developer page. Every value put into an address is encoded for its query, so a
// value can never change the address's shape (add a parameter, a fragment or a path).
#pragma once

#include <string>

namespace cw {

class StoreLinks {
public:
    // The default scheme and host of the store; CROSSWIND_STORE_BASE in the environment wins.
    static constexpr const char* kDefaultStoreBase = "https://play.example.com";

    // `value` with every byte other than letters, digits and - . _ ~ written as %XX.
    static std::string EncodeQueryValue(const std::string& value);
    // `base` (or the environment's store base when set) without trailing slashes.
    static std::string StoreBase(const std::string& base);
    // base + "/store/apps/details?id=" + the encoded application identifier.
    static std::string DetailsPage(const std::string& base, const std::string& applicationId);
    // base + "/store/apps/dev?id=" + the encoded developer-page identifier.
    static std::string DeveloperPage(const std::string& base, const std::string& developerId);
};

}  // namespace cw
