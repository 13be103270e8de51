// Copies a store's write-ahead log back into its database file on a thread of its own, so that no
// write made during a frame ever waits for a checkpoint (and its fsyncs).
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace cw {

class WalCheckpointer {
public:
    // Opens a second connection to the (already created, WAL-mode) database and starts the thread.
    // IsRunning() is false when the connection could not be made; OnCommit() is then a no-op.
    explicit WalCheckpointer(const std::filesystem::path& file);
    // Wakes the thread, lets a checkpoint under way finish, joins and closes the connection.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool IsRunning() const { return worker.joinable(); }

    // Called by the writer after each commit with the log's length: past the threshold a passive
    // checkpoint is asked for. Cheap enough for every commit: a pending request is not signalled again.
    void OnCommit(int logPages);
    void SetThresholdPages(int pages);

private:
    void Run();
    void Checkpoint();

    struct ConnectionCloser { void operator()(sqlite3* db) const; };
    std::unique_ptr<sqlite3, ConnectionCloser> connection;
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> pending{false};
    bool stopping = false;  // guarded by mutex
    std::atomic<int> thresholdPages{1000};
    std::thread worker;     // last, so it starts after everything it uses exists
};

}  // namespace cw
