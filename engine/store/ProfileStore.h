// Game code's view of the persistent store: static reads and writes of the store the current
// world uses (its engine's, or one a test gave it). Reads of a missing key give 0, 0.0 or empty
// text.
#pragma once

#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <string>

namespace cw {

class ProfileStore {
public:
    // The store that later calls in the current world use; nullptr detaches (calls then read
    // defaults, write nothing). A world must be current.
    static void Use(KeyValueStore* store);
    static KeyValueStore* GetStore();

    static std::int32_t GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, std::int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace cw
