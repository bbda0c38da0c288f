/*
 * Turns POSIX file calls into results with readable error text. For a durable replacement the
 * calls combine in order: WriteFileSynced puts the contents on disk under a temporary name, Rename
 * moves that name into place, and SyncFolder makes the name change itself durable.
 */
#include "engine/store/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/RegularFile.h"

namespace engine::file_ops {

namespace {

// Gives text such as "open '/a/b': No such file or directory".
std::string Describe(std::string_view call, const std::filesystem::path& path, int err) {
    std::string text(call);
    text += " '";
    text += path.string();
    text += "': ";
    text += std::strerror(err);
    return text;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int FsyncRetrying(int fd) {
    int rc = -1;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    RegularFile::Options options;
    options.maxBytes = kMaxStoreFileBytes;
    options.noFollow =
        true;  // the store's own names are never links; /dev/zero behind one would be read forever
    switch (RegularFile::Read(path, options, bytes, error)) {
        case RegularFile::Status::Ok:
            return ReadStatus::Ok;
        case RegularFile::Status::Missing:
            return ReadStatus::Missing;
        case RegularFile::Status::Failed:
            break;
    }
    return ReadStatus::Failed;
}

// Syncs the file's contents but not its folder entry, which is the job of SyncFolder. Empty bytes
// skip the loop and leave an empty file.
bool WriteFileSynced(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe("open", path, errno);
        return false;
    }
    // Takes the error number by value because close and unlink below may overwrite errno.
    auto fail = [&](std::string_view call, int err) {
        error = Describe(call, path, err);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    };
    // write may accept only part of the data: if it takes 4 of 10 bytes, the view shrinks to the
    // remaining 6 and the loop goes on.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write", errno);
        }
        // Zero is no error to write, so errno holds nothing useful and EIO stands in; continuing
        // could loop forever without progress.
        if (n == 0) return fail("write", EIO);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (FsyncRetrying(fd) != 0) return fail("fsync", errno);
    // Linux releases the descriptor even when close() reports an error, so it is never retried; the
    // fsync above has already surfaced any write-back error.
    if (::close(fd) != 0) {
        error = Describe("close", path, errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// With O_DIRECTORY the open fails if the path is not a folder, so a plain file is never synced by
// mistake.
bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("open folder", folder, errno);
        return false;
    }
    const bool ok = FsyncRetrying(fd) == 0;
    // Must come before close, which may change errno.
    if (!ok) error = Describe("fsync folder", folder, errno);
    ::close(fd);
    return ok;
}

bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = Describe("rename to '" + to.string() + "' from", from, errno);
    return false;
}

// Both names share one inode, so calling WriteFileSynced on either would truncate the contents
// seen through both. Replace one by Rename instead, which leaves the other name on the old data.
bool HardLink(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    error = Describe("link to '" + to.string() + "' from", from, errno);
    return false;
}

bool RemoveFile(const std::filesystem::path& path, std::string& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Describe("unlink", path, errno);
    return false;
}

// lstat does not follow links, which is why a dangling one counts. Any lstat failure gives false,
// including a parent folder that cannot be searched.
bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace engine::file_ops
