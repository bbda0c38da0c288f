/*
 * Reads a whole file through one descriptor: open, check its kind and size, then read to the end
 * under the cap. Each path out after a successful open closes the descriptor. Missing leaves
 * `error` untouched, and a failure midway leaves the bytes read so far in `bytes`.
 */
#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string Quoted(const std::filesystem::path& path) {
    std::string quoted(1, '\'');  // built by appending: GCC 12 warns falsely on "'" + text at -O3
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

}  // namespace

RegularFile::Status RegularFile::Read(const std::filesystem::path& path, const Options& options,
                                      std::string& bytes, std::string& error) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (options.noFollow) flags |= O_NOFOLLOW;
    int fd = -1;
    // A signal can interrupt open before it finishes; that is no failure, so it is tried again.
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return Status::Missing;
        if (errno == ELOOP && options.noFollow) {
            error = Quoted(path) + " is a symbolic link; only a plain file is read";
        } else {
            error = "open " + Quoted(path) + ": " + std::strerror(errno);
        }
        return Status::Failed;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = "fstat " + Quoted(path) + ": " + std::strerror(errno);
        ::close(fd);
        return Status::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = Quoted(path) + " is " + KindOf(info.st_mode) + ", not a file";
        ::close(fd);
        return Status::Failed;
    }
    // Closes the descriptor itself, so callers only return its result.
    auto tooLarge = [&] {
        error = Quoted(path) + " is larger than " + std::to_string(options.maxBytes) + " bytes";
        ::close(fd);
        return Status::Failed;
    };
    // The negative test comes first, since the cast would turn a negative size into a huge one.
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > options.maxBytes)
        return tooLarge();
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // The size from fstat is only a starting point. With a cap of 100, 90 bytes held and
            // 20 more read, 110 is too many and nothing is appended.
            if (bytes.size() + static_cast<size_t>(n) > options.maxBytes) return tooLarge();  // it grew
            bytes.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = "read " + Quoted(path) + ": " + std::strerror(errno);
            ::close(fd);
            return Status::Failed;
        }
    }
    ::close(fd);
    return Status::Ok;
}

}  // namespace engine
