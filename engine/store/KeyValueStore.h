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

// What one entry holds, exactly as it lies in the file: the whole stored number (past 32 bits
// too), the float, the text. A row that another program wrote may hold something the store never
// writes (NULL, a float in a number's row, an unknown kind): it is `present` with kind Missing,
// and `problem` says what it holds.
struct StoredValue {
    bool present = false;
    ValueKind kind = ValueKind::Missing;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
    std::string problem;
    // In words, for the log: `the integer 2147483648`, `the text "abc"`, `NULL`.
    std::string Describe() const;
};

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
    // store starts empty. A file that is only unusable now (locked by another process, read-only,
    // a full disk) is left untouched: the store reads it into memory when it can be read at all,
    // and runs on that copy (empty when nothing could be read). Returns true only when writes
    // reach the file.
    bool Open(const std::filesystem::path& file);
    void Close();
    // The store holds entries to read and write: its file, or the copy in memory.
    bool IsOpen() const;
    // Writes reach the file. False before Open, and when the store runs on a copy in memory.
    bool IsSaving() const;
    // Why writes do not reach the file, in a player's words ("the disk is full"); empty while
    // they do. `ReadSavedEntries()` tells whether the copy holds what the file held.
    const std::string& WhyNotSaving() const;
    bool ReadSavedEntries() const;
    // Counts every change of the entries (writes, deletes, opening): a reader that keeps what it
    // read can tell with one call whether it must read again.
    std::uint64_t Changes() const;
    const std::filesystem::path& File() const;

    // --- Writing ---------------------------------------------------------------------------
    // Each write is its own committed transaction: once it returns true, a killed process keeps it.
    // Setting a key that holds another kind of value replaces it. When the file cannot take a
    // write (the disk filled, the folder became read-only) the store goes on in memory from the
    // entries it holds, keeps the write there and returns false, as it does for every write in
    // memory.
    bool SetInt(const std::string& key, std::int32_t value);
    bool SetReal(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    // True when the store is open and the delete was committed (whether or not the key existed).
    bool Delete(const std::string& key);
    bool DeleteAll();

    // --- Reading ---------------------------------------------------------------------------
    // A key that is missing, or holds another kind of value, reads as 0, 0.0f or empty text; a
    // number past 32 bits is held at the end of the 32-bit range, never wrapped.
    // A key once read is answered from memory until this store next writes (the game reads its
    // settings every frame): while open, the file is this store's own, and what another
    // connection writes to it shows after the store is opened again.
    std::int32_t GetInt(const std::string& key) const;
    float GetReal(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    bool Has(const std::string& key) const;
    ValueKind Kind(const std::string& key) const;
    StoredValue Read(const std::string& key) const;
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
