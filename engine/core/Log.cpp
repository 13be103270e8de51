/*
 * Picks one book of lines, file and settings for the calling thread, locks it, then reads or
 * changes it. A bound book comes first, then the current world's, then one owned by the thread;
 * State and CurrentBook must keep this same order, or a book handed to another thread would differ
 * from the one written to here. Write feeds stderr, the file and the unread queue, which TakeLines
 * empties and PeekLines only copies.
 */
#include "engine/core/Log.h"

#include "engine/core/World.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <utility>

namespace cw {

class LogBook {
public:
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    LogLevel minimum = LogLevel::Debug;
    std::deque<std::string> unread;
};

namespace {

// A world's log; shared, so a worker thread bound to it may outlive the world's hold on it.
struct WorldLog : WorldSubsystem {
    std::shared_ptr<LogBook> book = std::make_shared<LogBook>();
};

thread_local std::shared_ptr<LogBook> tBound;

std::shared_ptr<LogBook>& LooseBook() {
    // Lines written on a thread with no world and no bound log (before an engine starts).
    thread_local std::shared_ptr<LogBook> loose = std::make_shared<LogBook>();
    return loose;
}

LogBook& State() {
    if (tBound) return *tBound;
    if (World* world = World::TryCurrent()) return *world->GetSubsystem<WorldLog>().book;
    return *LooseBook();
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

constexpr std::size_t kMaxUnread = 10000;

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogBook& s = State();
    std::lock_guard lock(s.mutex);
    // The filter stands before all three outputs, so a dropped line is not kept for TakeLines
    // either. With a minimum of Warning, Info is dropped and Warning passes.
    if (level < s.minimum) return;
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    if (s.file.is_open()) {
        const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        char stamp[32];
        std::tm local{};
        localtime_r(&now, &local);  // std::localtime shares one buffer among threads
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
        s.file << stamp << " [" << LevelName(level) << "] " << message << '\n';
        s.file.flush();
    }
    s.unread.emplace_back(message);
    // The oldest line goes first: the 10001st pushes out the 1st, which bounds memory when nobody
    // takes the lines.
    if (s.unread.size() > kMaxUnread) s.unread.pop_front();
}

void Log::SetFile(const std::filesystem::path& file) {
    LogBook& s = State();
    std::lock_guard lock(s.mutex);
    // Opening a stream that already has a file fails, so the old one is closed first.
    s.file.close();
    if (file.empty()) return;
    std::error_code ec;
    // A failure here is not thrown: the open below then fails too, and Write skips the file.
    std::filesystem::create_directories(file.parent_path(), ec);
    s.file.open(file, std::ios::app);
}

void Log::SetEcho(bool toStderr) {
    LogBook& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStderr;
}

void Log::SetMinimumLevel(LogLevel level) {
    LogBook& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

std::vector<std::string> Log::TakeLines() {
    LogBook& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> lines(s.unread.begin(), s.unread.end());
    s.unread.clear();
    return lines;
}

std::shared_ptr<LogBook> Log::CurrentBook() {
    if (tBound) return tBound;
    if (World* world = World::TryCurrent()) return world->GetSubsystem<WorldLog>().book;
    return LooseBook();
}

// Keeping the earlier binding lets scopes nest, provided they end in reverse order on the thread
// that made them.
ThreadLogScope::ThreadLogScope(std::shared_ptr<LogBook> book) : before(std::exchange(tBound, std::move(book))) {}
ThreadLogScope::~ThreadLogScope() { tBound = std::move(before); }

std::vector<std::string> Log::PeekLines() {
    LogBook& s = State();
    std::lock_guard lock(s.mutex);
    return {s.unread.begin(), s.unread.end()};
}

}  // namespace cw
