/*
 * Sends each message to stderr, to an optional file and to a bounded queue that readers empty or
 * peek at. All of them, and the settings, live in one state behind one mutex, which keeps lines
 * whole and in the same order everywhere. The mutex is not recursive, so code that holds it must
 * not log.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace cw {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    LogLevel minimum = LogLevel::Debug;
    std::deque<std::string> unread;
};

// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState state;
    return state;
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

// Bounds the memory used when nobody calls TakeLines; beyond it the oldest message goes first.
constexpr std::size_t kMaxUnread = 10000;

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) return;
    // The view need not end in a NUL, so its length is passed along.
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    if (s.file.is_open()) {
        const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        char stamp[32];
        // std::localtime returns a shared buffer; the lock keeps concurrent writes from
        // overwriting it.
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
        s.file << stamp << " [" << LevelName(level) << "] " << message << '\n';
        s.file.flush();
    }
    s.unread.emplace_back(message);
    if (s.unread.size() > kMaxUnread) s.unread.pop_front();
}

void Log::SetFile(const std::filesystem::path& file) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    if (file.empty()) return;
    // A failure here is not reported; if the file then cannot be opened, Write skips it and the
    // other outputs carry on.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    s.file.open(file, std::ios::app);
}

void Log::SetEcho(bool toStderr) {
    std::lock_guard lock(State().mutex);
    State().echo = toStderr;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

std::vector<std::string> Log::TakeLines() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> lines(s.unread.begin(), s.unread.end());
    s.unread.clear();
    return lines;
}

std::vector<std::string> Log::PeekLines() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.unread.begin(), s.unread.end()};
}

}  // namespace cw
