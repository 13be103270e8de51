#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <bit>
#include <ctime>
#include <optional>
#include <unordered_map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/WalCheckpointer.h"

namespace cw {
namespace {

// Stored in the `kind` column; never renumber, files on players' disks hold these.
enum StoredKind : int { kStoredInt = 1, kStoredFloat = 2, kStoredText = 3 };

struct ConnectionCloser { void operator()(sqlite3* db) const { sqlite3_close_v2(db); } };
struct StatementFinalizer { void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); } };
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets on scope exit: a statement left stepped would hold a read snapshot open, and an open
// snapshot stops the checkpointer from ever emptying the log.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() { sqlite3_reset(statement); }
};

// Keys and texts go in as blobs with their explicit length: every byte survives, NULs included,
// and nothing is ever read as SQL.
void BindBytes(sqlite3_stmt* statement, int index, const std::string& bytes) {
    sqlite3_bind_blob(statement, index, bytes.data(), int(bytes.size()), SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const int size = sqlite3_column_bytes(statement, column);
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return (data && size > 0) ? std::string(data, std::size_t(size)) : std::string();
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

// What SQLite answered is about the file's bytes (damage), not about reaching it right now (a lock
// held by another process, a full disk, missing rights): only damage justifies moving it aside.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Renames the file and its -wal and -shm beside it; returns the new name of the main file, or
// nothing when the main file could not be renamed (it is then left exactly where it was).
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    std::string tag = ".corrupt-" + Timestamp();
    // Two damaged files within one second must not overwrite each other.
    for (int n = 1; std::filesystem::exists(WithSuffix(file, tag)); ++n)
        tag = ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    for (const char* companion : kCompanions) {
        const std::filesystem::path from = WithSuffix(file, companion);
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(file, tag + companion), ec);
        if (ec) {
            // Never delete a player's file: without the main file moved there is no fresh start.
            Log::Error("Store could not move aside " + from.string() + ": " + ec.message());
            if (*companion == '\0') return std::nullopt;
        }
    }
    return WithSuffix(file, tag);
}

}  // namespace

// =================================================================================================
class KeyValueStore::Impl {
public:
    ~Impl() { Close(); }

    bool Open(const std::filesystem::path& target);
    void Close();

    bool IsOpen() const { return connection != nullptr; }
    bool Write(sqlite3_stmt* statement);
    bool Set(const std::string& key, int kind, std::int64_t value);
    bool SetText(const std::string& key, const std::string& value);

    // A key's stored row, as the file holds it.
    struct Row {
        int kind = 0;
        std::int64_t number = 0;
        std::string text;
    };
    // The row of `key`, or nothing when the key is missing (or the store closed). Rows once read
    // are kept in memory until this store writes: the game reads its settings every frame.
    const Row* Lookup(const std::string& key) const;

    static int OnCommit(void* self, sqlite3*, const char*, int logPages);

    std::filesystem::path file;
    int checkpointPages = 1000;
    Connection connection;
    Statement upsert, select, remove, removeAll, listKeys;
    std::unique_ptr<WalCheckpointer> checkpointer;
    // Keys read since the last write: their rows, or nothing for a missing key.
    mutable std::unordered_map<std::string, std::optional<Row>> rowsRead;

private:
    enum class Opening { Opened, Damaged, Unavailable };
    // Opens `file` and checks it through; on failure leaves the store closed and says why, and
    // whether the file itself is damaged or only could not be used now.
    Opening TryOpen(std::string& why);
    // Closes a half-opened connection and tells from its last error what kind of failure it was.
    Opening Failed();
    bool Exec(const char* sql, std::string& why);
    bool Prepare(Statement& statement, const char* sql, std::string& why);
};

bool KeyValueStore::Impl::Exec(const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(connection.get(), sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = std::string(sql) + ": " + (message ? message : sqlite3_errmsg(connection.get()));
    sqlite3_free(message);
    return false;
}

bool KeyValueStore::Impl::Prepare(Statement& statement, const char* sql, std::string& why) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (rc == SQLITE_OK) return true;
    why = std::string(sql) + ": " + sqlite3_errmsg(connection.get());
    return false;
}

KeyValueStore::Impl::Opening KeyValueStore::Impl::Failed() {
    const int code = connection ? sqlite3_extended_errcode(connection.get()) : SQLITE_CANTOPEN;
    Close();
    return IsDamage(code) ? Opening::Damaged : Opening::Unavailable;
}

KeyValueStore::Impl::Opening KeyValueStore::Impl::TryOpen(std::string& why) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    connection.reset(raw);
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return Failed();
    }
    sqlite3_busy_timeout(raw, 1000);
    // Until the file has passed its check, closing must leave it exactly as found: by default the
    // last connection to close checkpoints the log into the file and deletes the log.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The whole check runs before anything is written, so a damaged file is moved aside as found.
    bool healthy = false;
    {
        Statement check;
        if (!Prepare(check, "PRAGMA integrity_check", why)) return Failed();
        int step = sqlite3_step(check.get());
        if (step == SQLITE_ROW) {
            const std::string first = ColumnBytes(check.get(), 0);
            healthy = first == "ok";
            if (!healthy) why = "integrity check: " + first;
            step = sqlite3_step(check.get());
        }
        if (step != SQLITE_DONE && step != SQLITE_ROW) {
            why = std::string("integrity check: ") + sqlite3_errmsg(raw);
            return Failed();
        }
    }
    if (!healthy) {
        Close();
        return Opening::Damaged;
    }

    // A sound database of another shape (another program's, an old layout) is found out before
    // anything is written: switching the journal mode alone rewrites its header, and it must be
    // moved aside byte for byte as it was.
    {
        Statement lookup;
        if (!Prepare(lookup, "SELECT 1 FROM sqlite_master WHERE name = 'entries'", why)) return Failed();
        const int step = sqlite3_step(lookup.get());
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            why = std::string("reading the schema: ") + sqlite3_errmsg(raw);
            return Failed();
        }
        if (step == SQLITE_ROW) {
            Statement probe;
            for (const char* sql : {"INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)",
                                    "SELECT kind, value FROM entries WHERE key = ?1", "SELECT key FROM entries ORDER BY key"}) {
                if (Prepare(probe, sql, why)) continue;
                const int code = sqlite3_extended_errcode(raw) & 0xff;
                const Opening kind = Failed();
                return code == SQLITE_ERROR ? Opening::Damaged : kind;
            }
        }
    }

    // Durability. A commit in WAL mode is one write() of the new frames to the -wal file. With
    // synchronous=NORMAL that write is not fsynced, but it is in the OS page cache the moment the
    // call returns, so a process killed at any point afterwards (SIGKILL, crash) loses nothing and
    // the file never tears: recovery replays every complete frame. Only a power cut or OS crash can
    // roll back the last few commits, and even then the file stays consistent because checkpoints
    // still fsync. synchronous=FULL would fsync on every commit, costing milliseconds per write on
    // ordinary disks, a frame stall for a guarantee against power loss the game does not need.
    //
    // Checkpoints: the automatic one would run inside whichever write crossed the threshold, with
    // its fsyncs, on the game's thread. It is off here, and OnCommit hands the work to the
    // checkpointer thread instead.
    std::string mode;
    {
        Statement journal;
        if (Prepare(journal, "PRAGMA journal_mode=WAL", why) && sqlite3_step(journal.get()) == SQLITE_ROW)
            mode = ColumnBytes(journal.get(), 0);
    }
    if (mode != "wal") {
        if (why.empty()) why = "journal_mode=WAL refused (" + mode + "): " + sqlite3_errmsg(raw);
        return Failed();
    }
    if (!Exec("PRAGMA synchronous=NORMAL", why) || !Exec("PRAGMA wal_autocheckpoint=0", why) ||
        !Exec("CREATE TABLE IF NOT EXISTS entries ("
              "key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
              why) ||
        !Prepare(upsert, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)", why) ||
        !Prepare(select, "SELECT kind, value FROM entries WHERE key = ?1", why) ||
        !Prepare(remove, "DELETE FROM entries WHERE key = ?1", why) ||
        !Prepare(removeAll, "DELETE FROM entries", why) ||
        !Prepare(listKeys, "SELECT key FROM entries ORDER BY key", why)) {
        // The file passed its check, so a plain SQL error here means a database of some other
        // shape (another program's file, an old layout): never usable, so damaged for us.
        const int code = sqlite3_extended_errcode(raw) & 0xff;
        const Opening kind = Failed();
        return code == SQLITE_ERROR ? Opening::Damaged : kind;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    checkpointer = std::make_unique<WalCheckpointer>(file);
    checkpointer->SetThresholdPages(checkpointPages);
    sqlite3_wal_hook(raw, &Impl::OnCommit, this);
    return Opening::Opened;
}

bool KeyValueStore::Impl::Open(const std::filesystem::path& target) {
    Close();
    file = target;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error("Store cannot create the folder of " + file.string() + ": " + ec.message());
        return false;
    }
    std::string why;
    const Opening opening = TryOpen(why);
    if (opening == Opening::Opened) return true;
    if (!std::filesystem::exists(file, ec)) {
        Log::Error("Store cannot create " + file.string() + ": " + why);
        return false;
    }
    if (opening == Opening::Unavailable) {
        // Locked by another process, a full disk, no rights: the file may be perfectly good, so
        // it stays untouched and this run goes without saving.
        Log::Error("Store file " + file.string() + " cannot be used now (" + why +
                   "); left as it is, nothing will be saved this run");
        return false;
    }

    const std::optional<std::filesystem::path> aside = MoveAside(file);
    if (!aside) {
        Log::Error("Store file " + file.string() + " is damaged (" + why +
                   ") and could not be moved aside; left as it is, nothing will be saved this run");
        return false;
    }
    Log::Warning("Store file " + file.string() + " is damaged (" + why + "); moved aside to " + aside->string() +
                 ", starting fresh");
    why.clear();
    if (TryOpen(why) == Opening::Opened) return true;
    Log::Error("Store cannot create " + file.string() + ": " + why);
    return false;
}

void KeyValueStore::Impl::Close() {
    // The checkpointer goes first, so the game's connection is the last one and its close folds the
    // log back into the file and removes it.
    checkpointer.reset();
    rowsRead.clear();
    if (connection) sqlite3_wal_hook(connection.get(), nullptr, nullptr);
    upsert.reset();
    select.reset();
    remove.reset();
    removeAll.reset();
    listKeys.reset();
    connection.reset();
}

int KeyValueStore::Impl::OnCommit(void* self, sqlite3*, const char*, int logPages) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->checkpointer) impl->checkpointer->OnCommit(logPages);
    return SQLITE_OK;
}

bool KeyValueStore::Impl::Write(sqlite3_stmt* statement) {
    rowsRead.clear();
    const ResetOnExit reset{statement};
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("Store write to " + file.string() + " failed: " + sqlite3_errmsg(connection.get()));
    return false;
}

bool KeyValueStore::Impl::Set(const std::string& key, int kind, std::int64_t value) {
    if (!connection) return false;
    sqlite3_stmt* s = upsert.get();
    BindBytes(s, 1, key);
    sqlite3_bind_int(s, 2, kind);
    sqlite3_bind_int64(s, 3, value);
    return Write(s);
}

bool KeyValueStore::Impl::SetText(const std::string& key, const std::string& value) {
    if (!connection) return false;
    sqlite3_stmt* s = upsert.get();
    BindBytes(s, 1, key);
    sqlite3_bind_int(s, 2, kStoredText);
    BindBytes(s, 3, value);
    return Write(s);
}

auto KeyValueStore::Impl::Lookup(const std::string& key) const -> const Row* {
    if (!connection) return nullptr;
    if (const auto known = rowsRead.find(key); known != rowsRead.end()) return known->second ? &*known->second : nullptr;
    sqlite3_stmt* s = select.get();
    const ResetOnExit reset{s};
    BindBytes(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        Row row;
        row.kind = sqlite3_column_int(s, 0);
        if (row.kind == kStoredText) row.text = ColumnBytes(s, 1);
        else row.number = sqlite3_column_int64(s, 1);
        return &*rowsRead.insert_or_assign(key, std::move(row)).first->second;
    }
    if (rc != SQLITE_DONE) {
        Log::Error("Store read from " + file.string() + " failed: " + sqlite3_errmsg(connection.get()));
        return nullptr;  // not kept: the next read tries the file again
    }
    rowsRead.insert_or_assign(key, std::nullopt);
    return nullptr;
}

// =================================================================================================
KeyValueStore::KeyValueStore() : impl(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::filesystem::path& file) { return impl->Open(file); }
void KeyValueStore::Close() { impl->Close(); }
bool KeyValueStore::IsOpen() const { return impl->IsOpen(); }
const std::filesystem::path& KeyValueStore::File() const { return impl->file; }
void KeyValueStore::SetCheckpointPages(int pages) {
    impl->checkpointPages = pages > 0 ? pages : 1;
    if (impl->checkpointer) impl->checkpointer->SetThresholdPages(impl->checkpointPages);
}

bool KeyValueStore::SetInt(const std::string& key, std::int32_t value) { return impl->Set(key, kStoredInt, value); }

// Floats are kept as their bit pattern: a REAL column would turn NaN into NULL and may drop the
// sign of -0, and the game must read back exactly what it wrote.
bool KeyValueStore::SetFloat(const std::string& key, float value) {
    return impl->Set(key, kStoredFloat, std::bit_cast<std::uint32_t>(value));
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) { return impl->SetText(key, value); }

bool KeyValueStore::Delete(const std::string& key) {
    if (!impl->connection) return false;
    BindBytes(impl->remove.get(), 1, key);
    return impl->Write(impl->remove.get());
}

bool KeyValueStore::DeleteAll() { return impl->connection && impl->Write(impl->removeAll.get()); }

std::int32_t KeyValueStore::GetInt(const std::string& key) const {
    const Impl::Row* row = impl->Lookup(key);
    return row && row->kind == kStoredInt ? std::int32_t(row->number) : 0;
}

float KeyValueStore::GetFloat(const std::string& key) const {
    const Impl::Row* row = impl->Lookup(key);
    return row && row->kind == kStoredFloat ? std::bit_cast<float>(std::uint32_t(row->number)) : 0.0f;
}

std::string KeyValueStore::GetString(const std::string& key) const {
    const Impl::Row* row = impl->Lookup(key);
    return row && row->kind == kStoredText ? row->text : std::string();
}

ValueKind KeyValueStore::Kind(const std::string& key) const {
    const Impl::Row* row = impl->Lookup(key);
    switch (row ? row->kind : 0) {
        case kStoredInt: return ValueKind::Int;
        case kStoredFloat: return ValueKind::Float;
        case kStoredText: return ValueKind::Text;
        default: return ValueKind::Missing;
    }
}

bool KeyValueStore::Has(const std::string& key) const { return Kind(key) != ValueKind::Missing; }

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    if (!impl->connection) return keys;
    sqlite3_stmt* s = impl->listKeys.get();
    const ResetOnExit reset{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) keys.push_back(ColumnBytes(s, 0));
    if (rc != SQLITE_DONE) Log::Error("Store key listing failed: " + std::string(sqlite3_errmsg(impl->connection.get())));
    return keys;
}

}  // namespace cw
