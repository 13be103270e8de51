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
    static float GetReal(const std::string& key);
    static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, std::int32_t value);
    static void SetReal(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // The entry exactly as stored, for readers that check what they read.
    static StoredValue Read(const std::string& key);
    // See KeyValueStore::Changes: a reader that keeps what it read asks this each frame.
    static std::uint64_t Changes();

    // Whether this run's progress reaches the disk, and if not why, in a player's words.
    static bool IsSaving();
    static std::string WhyNotSaving();
    // Whether the profile on disk could be read (when not saving, the run may start from nothing).
    static bool ReadSavedEntries();
    // The reason progress is not saved, once: the first call after saving stopped returns it, later
    // calls return empty text until the reason changes (so the player is told once, not on every
    // screen).
    static std::string TakeNotSavingNotice();
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace cw
