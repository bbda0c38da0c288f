#pragma once

// The floor under a store flush: the same bytes written to a temporary file, synced, renamed over the
// old one and the folder synced, with nothing else (no checksum, no backup link, no encoding).

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace floors {

/// Returns false when a step failed.
inline bool RawSave(const std::string& folder, const std::string& bytes) {
    const std::string tmp = folder + "/raw.tmp";
    const std::string path = folder + "/raw.dat";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    ok = ::fsync(dir) == 0 && ok;
    ::close(dir);
    return ok;
}

}  // namespace floors
