// The one debug log of the engine and the game: to stderr and a file in the data folder.
// Tests and the scenario runner read back the lines written since their last read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

enum class LogLevel { Debug, Info, Warning, Error };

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
};

}  // namespace cw
