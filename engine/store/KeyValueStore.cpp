#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <ctime>
#include <optional>
#include <system_error>
#include <unordered_map>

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

// Stamps of changes, unique across every store of the process: a reader that kept a stamp from
// one store never takes another store's for the same.
std::atomic<std::uint64_t> gLastChange{0};
std::uint64_t NextChange() { return ++gLastChange; }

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
    bool IsSaving() const { return connection != nullptr && notSaving.empty(); }

    // Runs one write on the statement `which` names, bound by `bind`. True when it reached the
    // file. A file that stops taking writes hands the store over to memory, and the write is
    // kept there.
    template <typename Bind>
    bool Write(Statement Impl::*which, Bind bind);
    bool Set(const std::string& key, int kind, std::int64_t value);
    bool SetText(const std::string& key, const std::string& value);

    // A key's stored row, as the file holds it: the kind column (0 when it is no whole number),
    // SQLite's own type of the value, and the value as a number, a float and its bytes.
    struct Row {
        int kind = 0;
        int type = SQLITE_NULL;
        std::int64_t number = 0;
        double real = 0.0;
        std::string text;  // a text or a blob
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
    std::string notSaving;  // empty while writes reach the file
    bool readSaved = false;
    std::uint64_t changes = 0;
    // Keys read since the last write: their rows, or nothing for a missing key.
    mutable std::unordered_map<std::string, std::optional<Row>> rowsRead;

private:
    enum class Opening { Opened, Damaged, Unavailable };
    // Opens `file` and checks it through; on failure leaves the store closed and says why, and
    // whether the file itself is damaged or only could not be used now.
    Opening TryOpen(std::string& why);
    // Closes a half-opened connection and tells from its last error what kind of failure it was.
    Opening Failed();
    // The integrity check and the table's shape, on the open connection.
    Opening CheckContents(std::string& why);
    bool PrepareStatements(std::string& why);
    // Goes on without the file: on the entries read from it (`copyFrom`: a connection to copy,
    // or nothing to read the file afresh, read-only) or, when it cannot be read, on none.
    void RunInMemory(const std::string& reason, sqlite3* copyFrom, bool readFile);
    bool CopyIntoMemory(sqlite3* source);
    bool ReadFileIntoMemory();
    bool Exec(const char* sql, std::string& why);
    bool Prepare(Statement& statement, const char* sql, std::string& why);
    void ReleaseFile();

    int lastCode = SQLITE_OK;
    int lastErrno = 0;
};

namespace {

// A player's words for why the file cannot take writes, from SQLite's code and the system's.
std::string PlainReason(int code, int systemError, const std::string& detail) {
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT) return "the disk is full";
    if (systemError == EROFS) return "the disk holding the data folder is read-only";
    if (primary == SQLITE_READONLY || systemError == EACCES || systemError == EPERM)
        return "the data folder is read-only";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "the profile is in use by another program";
    return "the profile cannot be written (" + detail + ")";
}

// When SQLite's answer says nothing plain (it reports the open of a file beside the store, not
// why), the folder and the file are asked directly.
std::string PlainReasonOfPlace(const std::filesystem::path& file, const std::string& fallback) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (::access(folder.c_str(), W_OK) != 0) {
        if (errno == EROFS) return "the disk holding the data folder is read-only";
        if (errno == EACCES || errno == EPERM) return "the data folder is read-only";
    }
    if (::access(file.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        return "the profile file is read-only";
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) return "the disk is full";
    return fallback;
}

// A file name for a URI: every byte outside the unreserved set and '/' percent-encoded, so a
// '?' or '#' in the player's folder name stays part of the path.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(file, ec);
    for (const unsigned char c : (ec ? file : whole).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

// A write that failed for want of the file (not for a fault in the statement): the store can go
// on in memory.
bool LostTheFile(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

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
    lastCode = connection ? sqlite3_extended_errcode(connection.get()) : SQLITE_CANTOPEN;
    lastErrno = connection ? sqlite3_system_errno(connection.get()) : lastErrno;
    ReleaseFile();
    return IsDamage(lastCode) ? Opening::Damaged : Opening::Unavailable;
}

KeyValueStore::Impl::Opening KeyValueStore::Impl::CheckContents(std::string& why) {
    sqlite3* raw = connection.get();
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
        ReleaseFile();
        return Opening::Damaged;
    }

    // A sound database of another shape (another program's, an old layout) is found out before
    // anything is written: switching the journal mode alone rewrites its header, and it must be
    // moved aside byte for byte as it was.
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
    return Opening::Opened;
}

bool KeyValueStore::Impl::PrepareStatements(std::string& why) {
    return Exec("CREATE TABLE IF NOT EXISTS entries ("
                "key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                why) &&
           Prepare(upsert, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)", why) &&
           Prepare(select, "SELECT kind, value FROM entries WHERE key = ?1", why) &&
           Prepare(remove, "DELETE FROM entries WHERE key = ?1", why) &&
           Prepare(removeAll, "DELETE FROM entries", why) &&
           Prepare(listKeys, "SELECT key FROM entries ORDER BY key", why);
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
    if (const Opening checked = CheckContents(why); checked != Opening::Opened) return checked;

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
        !PrepareStatements(why)) {
        // The file passed its check, so a plain SQL error here means a database of some other
        // shape (another program's file, an old layout): never usable, so damaged for us.
        const int code = sqlite3_extended_errcode(raw) & 0xff;
        const Opening kind = Failed();
        return code == SQLITE_ERROR ? Opening::Damaged : kind;
    }
    // A file that opened but cannot take a write (a read-only file, a full disk) is found out
    // now, before the game reads a profile it believes it can change.
    {
        Statement probe;
        if (!Prepare(probe, "BEGIN IMMEDIATE", why)) return Failed();
        if (sqlite3_step(probe.get()) != SQLITE_DONE) {
            why = std::string("taking the write lock: ") + sqlite3_errmsg(raw);
            return Failed();
        }
        Exec("ROLLBACK", why);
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
    lastCode = SQLITE_OK;
    lastErrno = 0;
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
        const std::string reason = "the data folder " + folder.string() + " is a file";
        Log::Error("Store cannot use " + file.string() + ": " + reason + "; nothing will be saved this run");
        RunInMemory(reason, nullptr, false);
        return false;
    }
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        const std::string reason = PlainReason(SQLITE_CANTOPEN, ec.value(), ec.message());
        Log::Error("Store cannot create the folder of " + file.string() + ": " + ec.message() +
                   "; nothing will be saved this run");
        RunInMemory(reason, nullptr, false);
        return false;
    }
    // SQLite would take a folder or a pipe for a file it cannot read (or wait on the pipe for ever).
    if (const auto status = std::filesystem::status(file, ec);
        std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        const std::string what = std::filesystem::is_directory(status) ? "a folder" : "not a plain file";
        const std::string reason = file.filename().string() + " in the data folder is " + what;
        Log::Error("Store file " + file.string() + " is " + what + "; left as it is, nothing will be saved this run");
        RunInMemory(reason, nullptr, false);
        return false;
    }
    std::string why;
    const Opening opening = TryOpen(why);
    if (opening == Opening::Opened) {
        changes = NextChange();
        return true;
    }
    if (!std::filesystem::exists(file, ec)) {
        Log::Error("Store cannot create " + file.string() + ": " + why + "; nothing will be saved this run");
        RunInMemory(PlainReason(lastCode, lastErrno, why), nullptr, false);
        return false;
    }
    if (opening == Opening::Unavailable) {
        // Locked by another process, a full disk, no rights: the file may be perfectly good, so
        // it stays untouched, is read if it can be, and this run goes without saving.
        Log::Error("Store file " + file.string() + " cannot be used now (" + why +
                   "); left as it is, nothing will be saved this run");
        const std::string plain = PlainReason(lastCode, lastErrno, why);
        RunInMemory(plain.rfind("the profile cannot be written", 0) == 0 ? PlainReasonOfPlace(file, plain) : plain, nullptr, true);
        return false;
    }

    const std::optional<std::filesystem::path> aside = MoveAside(file);
    if (!aside) {
        Log::Error("Store file " + file.string() + " is damaged (" + why +
                   ") and could not be moved aside; left as it is, nothing will be saved this run");
        RunInMemory("the profile is damaged and its folder cannot be written", nullptr, false);
        return false;
    }
    Log::Warning("Store file " + file.string() + " is damaged (" + why + "); moved aside to " + aside->string() +
                 ", starting fresh");
    why.clear();
    if (TryOpen(why) == Opening::Opened) {
        changes = NextChange();
        return true;
    }
    Log::Error("Store cannot create " + file.string() + ": " + why + "; nothing will be saved this run");
    RunInMemory(PlainReason(lastCode, lastErrno, why), nullptr, false);
    return false;
}

bool KeyValueStore::Impl::CopyIntoMemory(sqlite3* source) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return false;
    }
    Connection memory(raw);
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", source, "main");
    if (!backup) return false;
    const int stepped = sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK || stepped != SQLITE_DONE) return false;
    connection = std::move(memory);
    std::string why;
    if (CheckContents(why) != Opening::Opened) {
        Log::Warning("Store: the copy of " + file.string() + " read into memory is unusable: " + why);
        connection.reset();
        return false;
    }
    return true;
}

bool KeyValueStore::Impl::ReadFileIntoMemory() {
    // Read-only first, which honours a log a killed run left; a file whose log cannot even be
    // mapped (a full disk has no room for the index beside it) is read as it lies, log unread.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        Connection source(raw);
        if (rc != SQLITE_OK) continue;
        sqlite3_busy_timeout(raw, 1000);
        if (CopyIntoMemory(raw)) {
            if (std::string(query) == "immutable=1") {
                std::error_code ec;
                if (std::filesystem::file_size(WithSuffix(file, "-wal"), ec) > 0 && !ec)
                    Log::Warning("Store: " + file.string() + "-wal could not be read; the last changes of a run "
                                 "that was stopped may be missing this run (the file keeps them)");
            }
            return true;
        }
    }
    return false;
}

void KeyValueStore::Impl::RunInMemory(const std::string& reason, sqlite3* copyFrom, bool readFile) {
    ReleaseFile();
    notSaving = reason;
    // A successful copy is left in `connection`.
    readSaved = copyFrom ? CopyIntoMemory(copyFrom) : (readFile && ReadFileIntoMemory());
    if (!readSaved) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        connection.reset(raw);
    }
    std::string why;
    if (!connection || !PrepareStatements(why)) {
        Log::Error("Store cannot even run in memory: " + why);
        ReleaseFile();
        return;
    }
    changes = NextChange();
    if (readSaved)
        Log::Warning("Store: the profile in " + file.string() + " was read; changes are kept in memory only: " + reason);
    else
        Log::Warning("Store: the profile in " + file.string() + " could not be read; this run starts from nothing "
                     "and keeps its changes in memory only: " + reason);
}

void KeyValueStore::Impl::ReleaseFile() {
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

void KeyValueStore::Impl::Close() {
    ReleaseFile();
    notSaving.clear();
    readSaved = false;
    changes = NextChange();
}

int KeyValueStore::Impl::OnCommit(void* self, sqlite3*, const char*, int logPages) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->checkpointer) impl->checkpointer->OnCommit(logPages);
    return SQLITE_OK;
}

template <typename Bind>
bool KeyValueStore::Impl::Write(Statement Impl::*which, Bind bind) {
    if (!connection) return false;
    rowsRead.clear();
    for (int attempt = 0;; ++attempt) {
        sqlite3_stmt* statement = (this->*which).get();
        int rc;
        {
            const ResetOnExit reset{statement};
            bind(statement);
            rc = sqlite3_step(statement);
        }
        if (rc == SQLITE_DONE) {
            changes = NextChange();
            return notSaving.empty();
        }
        const int code = sqlite3_extended_errcode(connection.get());
        const std::string message = sqlite3_errmsg(connection.get());
        if (attempt == 0 && notSaving.empty() && LostTheFile(code)) {
            const std::string reason = PlainReason(code, sqlite3_system_errno(connection.get()), message);
            Log::Error("Store write to " + file.string() + " failed: " + message +
                       "; progress will not be saved this run");
            // The entries are copied from the file's connection, which still reads what it holds.
            Connection fileConnection = std::move(connection);
            sqlite3_wal_hook(fileConnection.get(), nullptr, nullptr);
            RunInMemory(reason, fileConnection.get(), false);
            if (!connection) return false;
            continue;  // the same write, now in memory
        }
        Log::Error("Store write to " + file.string() + " failed: " + message);
        return false;
    }
}

bool KeyValueStore::Impl::Set(const std::string& key, int kind, std::int64_t value) {
    return Write(&Impl::upsert, [&](sqlite3_stmt* s) {
        BindBytes(s, 1, key);
        sqlite3_bind_int(s, 2, kind);
        sqlite3_bind_int64(s, 3, value);
    });
}

bool KeyValueStore::Impl::SetText(const std::string& key, const std::string& value) {
    return Write(&Impl::upsert, [&](sqlite3_stmt* s) {
        BindBytes(s, 1, key);
        sqlite3_bind_int(s, 2, kStoredText);
        BindBytes(s, 3, value);
    });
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
        row.kind = sqlite3_column_type(s, 0) == SQLITE_INTEGER ? sqlite3_column_int(s, 0) : 0;
        row.type = sqlite3_column_type(s, 1);
        // The bytes first: asking for a number afterwards converts the value, not the copy.
        if (row.type == SQLITE_TEXT || row.type == SQLITE_BLOB) row.text = ColumnBytes(s, 1);
        if (row.type == SQLITE_FLOAT) row.real = sqlite3_column_double(s, 1);
        row.number = sqlite3_column_int64(s, 1);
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
bool KeyValueStore::IsSaving() const { return impl->IsSaving(); }
const std::string& KeyValueStore::WhyNotSaving() const { return impl->notSaving; }
bool KeyValueStore::ReadSavedEntries() const { return impl->readSaved; }
std::uint64_t KeyValueStore::Changes() const { return impl->changes; }
const std::filesystem::path& KeyValueStore::File() const { return impl->file; }
void KeyValueStore::SetCheckpointPages(int pages) {
    impl->checkpointPages = pages > 0 ? pages : 1;
    if (impl->checkpointer) impl->checkpointer->SetThresholdPages(impl->checkpointPages);
}

bool KeyValueStore::SetInt(const std::string& key, std::int32_t value) { return impl->Set(key, kStoredInt, value); }

// Floats are kept as their bit pattern: a REAL column would turn NaN into NULL and may drop the
// sign of -0, and the game must read back exactly what it wrote.
bool KeyValueStore::SetReal(const std::string& key, float value) {
    return impl->Set(key, kStoredFloat, std::bit_cast<std::uint32_t>(value));
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) { return impl->SetText(key, value); }

bool KeyValueStore::Delete(const std::string& key) {
    return impl->Write(&Impl::remove, [&](sqlite3_stmt* s) { BindBytes(s, 1, key); });
}

bool KeyValueStore::DeleteAll() {
    return impl->Write(&Impl::removeAll, [](sqlite3_stmt*) {});
}

std::int32_t KeyValueStore::GetInt(const std::string& key) const {
    const Impl::Row* row = impl->Lookup(key);
    if (!row || row->kind != kStoredInt) return 0;
    return std::int32_t(std::clamp<std::int64_t>(row->number, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

float KeyValueStore::GetReal(const std::string& key) const {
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

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Quoted(const std::string& text) {
    constexpr std::size_t kShown = 40;
    return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

// What a row's value holds, in words.
std::string DescribeValue(int type, std::int64_t number, double real, const std::string& bytes) {
    switch (type) {
        case SQLITE_INTEGER: return "the integer " + std::to_string(number);
        case SQLITE_FLOAT: return "the float " + Number(real);
        case SQLITE_TEXT: return "the text " + Quoted(bytes);
        case SQLITE_BLOB: return "a blob of " + std::to_string(bytes.size()) + " bytes";
        default: return "NULL";
    }
}

}  // namespace

std::string StoredValue::Describe() const {
    if (!present) return "nothing";
    switch (kind) {
        case ValueKind::Int: return "the integer " + std::to_string(integer);
        case ValueKind::Float: return "the float " + Number(real);
        case ValueKind::Text: return "the text " + Quoted(text);
        case ValueKind::Missing: break;
    }
    return problem;
}

StoredValue KeyValueStore::Read(const std::string& key) const {
    const Impl::Row* row = impl->Lookup(key);
    StoredValue v;
    if (!row) return v;
    v.present = true;
    if (row->kind == kStoredInt && row->type == SQLITE_INTEGER) {
        v.kind = ValueKind::Int;
        v.integer = row->number;
    } else if (row->kind == kStoredFloat && row->type == SQLITE_INTEGER && row->number >= 0 &&
               row->number <= std::int64_t(std::numeric_limits<std::uint32_t>::max())) {
        v.kind = ValueKind::Float;
        v.real = std::bit_cast<float>(std::uint32_t(row->number));
    } else if (row->kind == kStoredFloat && row->type == SQLITE_FLOAT) {
        // Written by hand as a plain number: taken as it is, range checks are the reader's.
        v.kind = ValueKind::Float;
        v.real = row->real;
    } else if (row->kind == kStoredText && (row->type == SQLITE_BLOB || row->type == SQLITE_TEXT)) {
        v.kind = ValueKind::Text;
        v.text = row->text;
    } else {
        static const char* kKindNames[] = {"unknown", "integer", "float", "text"};
        const char* claimed = row->kind >= kStoredInt && row->kind <= kStoredText ? kKindNames[row->kind] : kKindNames[0];
        v.problem = DescribeValue(row->type, row->number, row->real, row->text) + " in an entry of " + claimed + " kind";
    }
    return v;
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
