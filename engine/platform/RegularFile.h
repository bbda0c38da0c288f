#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// Reads data files (the store, level layouts, sounds, scripts) safely: only a regular file is read,
/// never a folder, FIFO, socket or device (so a FIFO cannot hang the game and /dev/zero cannot fill
/// memory), and never more than a cap the caller gives for that kind of file. Opening never blocks.
/// Safe from any thread.
class RegularFile {
public:
    enum class Status { Ok, Missing, Failed };
    struct Options {
        /// Largest file accepted, in bytes.
        size_t maxBytes = 64u << 20;
        /// Refuse a path whose last part is a symbolic link (the store's own files).
        bool noFollow = false;
    };

    /// Reads the whole file at `path` into `bytes`. Missing: nothing exists at `path`. Failed: `error`
    /// says why in a phrase naming the path ("'x' is a folder, not a file").
    static Status Read(const std::filesystem::path& path, const Options& options, std::string& bytes,
                       std::string& error);
};

}  // namespace engine
