// The debug log of the engine and the game: to stderr and a file in the data folder. Each World
// keeps its own (its engine's file, its unread lines); a line goes to the log of the world
// current on the writing thread, or to the one a ThreadLogScope binds there (a service's worker
// thread writes to its own engine's). Tests and the scenario runner read back the lines written
// since their last read.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

enum class LogLevel { Debug, Info, Warning, Error };

// One log's lines, file and settings; shared by whoever writes to it (thread-safe).
class LogBook;

class Log {
public:
    // Thread-safe; a line is written whole.
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Appends every later line to this file (created with its folders); an empty path stops it.
    static void SetFile(const std::filesystem::path& file);
    // Whether lines also go to stderr (on by default; the runner turns it off to keep stdout clean).
    static void SetEcho(bool toStderr);
    // Lines below this level are dropped everywhere.
    static void SetMinimumLevel(LogLevel level);

    // Messages (without level prefix) written since the last call, oldest first.
    static std::vector<std::string> TakeLines();
    // Every message still held (up to the last few thousand), without consuming them.
    static std::vector<std::string> PeekLines();

    // The log this thread writes to now: the bound one, else its world's, else the thread's own
    // for lines written outside any world.
    static std::shared_ptr<LogBook> CurrentBook();
};

// Binds a log to this thread for the scope's life (a worker thread writing to its engine's log).
class ThreadLogScope {
public:
    explicit ThreadLogScope(std::shared_ptr<LogBook> book);
    ~ThreadLogScope();
    ThreadLogScope(const ThreadLogScope&) = delete;
    ThreadLogScope& operator=(const ThreadLogScope&) = delete;

private:
    std::shared_ptr<LogBook> before;
};

}  // namespace cw
