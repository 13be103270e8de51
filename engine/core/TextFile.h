// Reading a whole text file given from outside (a script, a settings file, an asset): only a
// regular file, up to a size limit, so a FIFO or a device never blocks or fills memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace cw {

constexpr std::size_t kMaxTextFileBytes = std::size_t(64) << 20;

// The message names the file: "<file>: not a regular file (a FIFO)", "... is larger than ...".
class TextFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxTextFileBytes);

}  // namespace cw
