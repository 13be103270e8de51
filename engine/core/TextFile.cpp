/*
 * Reads a whole file into a string and throws TextFileError when it cannot be opened, is not a
 * regular file or exceeds the byte limit. The file is opened first and then checked through its
 * descriptor, so the check and the reads concern the same file even if the path changes meanwhile.
 */
#include "engine/core/TextFile.h"

#include "engine/core/MessageText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cw {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Closes the descriptor on each way out of ReadTextFile, throws included; a failed open leaves fd
// negative and nothing to close.
struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const std::string name = EscapeControls(file.string());
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer before the
    // check below could refuse it.
    const FileCloser handle{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (handle.fd < 0) throw TextFileError(name + ": cannot be read: " + std::strerror(errno));
    struct stat info {};
    if (::fstat(handle.fd, &info) != 0) throw TextFileError(name + ": cannot be read: " + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) throw TextFileError(name + ": not a regular file (" + KindOf(info.st_mode) + ")");
    if (std::uintmax_t(info.st_size) > maxBytes)
        throw TextFileError(name + ": larger than the " + std::to_string(maxBytes) + " bytes a file may have");
    std::string text;
    // The reported size only sizes the string; the loop reads to end of file and counts what
    // really arrives.
    text.reserve(std::size_t(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(handle.fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is tried again.
            if (errno == EINTR) continue;
            throw TextFileError(name + ": cannot be read: " + std::strerror(errno));
        }
        // The file may grow while it is read.
        if (text.size() + std::size_t(got) > maxBytes)
            throw TextFileError(name + ": larger than the " + std::to_string(maxBytes) + " bytes a file may have");
        text.append(buffer, std::size_t(got));
    }
    return text;
}

}  // namespace cw
