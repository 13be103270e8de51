// The persistent key-value store behind saved settings and progress: one SQLite file, every write
// committed at once, checkpoints done off the frame on a background thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cw {

enum class ValueKind { Missing, Int, Float, Text };

// One thread (the game's main thread) uses a store; it is not locked for more. The checkpoints run
// on a thread of their own with their own connection.
class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // --- Opening ---------------------------------------------------------------------------
    // Opens (or creates, with its folders) the store file, closing any file opened before.
    // A damaged file (not a database, or failing its integrity check) is renamed
    // `<name>.corrupt-<YYYYmmdd-HHMMSS>` (with its -wal and -shm), a warning is logged and the
    // store starts empty. A file that is only unusable now (locked by another process, no rights,
    // a full disk) is left untouched. Returns false when the store could not be opened or made;
    // it then stays closed: reads give defaults and writes return false.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const;
    const std::filesystem::path& File() const;

    // --- Writing ---------------------------------------------------------------------------
    // Each write is its own committed transaction: once it returns true, a killed process keeps it.
    // Setting a key that holds another kind of value replaces it.
    bool SetInt(const std::string& key, std::int32_t value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    // True when the store is open and the delete was committed (whether or not the key existed).
    bool Delete(const std::string& key);
    bool DeleteAll();

    // --- Reading ---------------------------------------------------------------------------
    // A key that is missing, or holds another kind of value, reads as 0, 0.0f or empty text.
    // A key once read is answered from memory until this store next writes (the game reads its
    // settings every frame): while open, the file is this store's own, and what another
    // connection writes to it shows after the store is opened again.
    std::int32_t GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    bool Has(const std::string& key) const;
    ValueKind Kind(const std::string& key) const;
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    // --- Tuning ----------------------------------------------------------------------------
    // The write-ahead log is checkpointed into the main file in the background once it holds this
    // many pages (a page is 4 KiB; SQLite's own default threshold is 1000).
    void SetCheckpointPages(int pages);

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace cw
