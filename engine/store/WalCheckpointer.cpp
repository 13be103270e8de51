#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace cw {
void WalCheckpointer::ConnectionCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // NOMUTEX: this connection is only ever used by the worker thread.
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection.reset(db);
    if (rc != SQLITE_OK) {
        Log::Error("Store checkpointer could not open " + file.string() + ": " +
                   (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        connection.reset();
        return;
    }
    // This connection never writes rows, so it must never checkpoint by itself either; a busy
    // timeout covers the short moments the writer holds the wal-index locks.
    sqlite3_wal_autocheckpoint(db, 0);
    sqlite3_busy_timeout(db, 1000);
    // A connection only learns that the file is in WAL mode when it first reads it; until then a
    // checkpoint call does nothing.
    char* message = nullptr;
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, &message) != SQLITE_OK) {
        Log::Error("Store checkpointer cannot read " + file.string() + ": " + (message ? message : "?"));
        sqlite3_free(message);
        connection.reset();
        return;
    }
    worker = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    if (worker.joinable()) {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        worker.join();
    }
}

void WalCheckpointer::SetThresholdPages(int pages) {
    thresholdPages.store(pages > 0 ? pages : 1, std::memory_order_relaxed);
}

void WalCheckpointer::OnCommit(int logPages) {
    if (!worker.joinable() || logPages < thresholdPages.load(std::memory_order_relaxed)) return;
    if (pending.exchange(true, std::memory_order_acq_rel)) return;
    // Taking the lock once orders this request before the worker's next look at `pending`, so the
    // wake-up cannot slip in between its check and its wait.
    { std::lock_guard lock(mutex); }
    wake.notify_one();
}

void WalCheckpointer::Checkpoint() {
    // PASSIVE never waits for or blocks the writer: what it cannot copy now waits for the next one.
    // The log restarts from its head at the first commit after a checkpoint has copied all of it,
    // so a writer that never pauses for as long as one checkpoint takes (about a millisecond, far
    // more on a busy disk) keeps the log growing until it does pause; games write in bursts. Holding
    // the writer to force a restart was tried and dropped: on a saturated disk that one checkpoint
    // took over a second, a stall far worse than a larger log.
    const int rc = sqlite3_wal_checkpoint_v2(connection.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log::Warning(std::string("Store checkpoint failed: ") + sqlite3_errmsg(connection.get()));
}

void WalCheckpointer::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || pending.load(std::memory_order_acquire); });
        if (stopping) return;
        // Cleared before the work, so a commit made during the checkpoint asks for another one.
        pending.store(false, std::memory_order_release);
        lock.unlock();
        Checkpoint();
        lock.lock();
    }
}

}  // namespace cw
