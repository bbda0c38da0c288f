#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/RegularFile.h"

namespace game::scenes {

/// Reads one of the game's data files (at most `maxBytes`) whole into `text`; false with `error`
/// naming the file when it is missing, unreadable or too large. Main thread or any; no state.
inline bool ReadDataFile(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string& error) {
    engine::RegularFile::Options options;
    options.maxBytes = maxBytes;
    std::string readError;
    switch (engine::RegularFile::Read(file, options, text, readError)) {
        case engine::RegularFile::Status::Missing:
            error = file.string() + ": cannot be read";
            return false;
        case engine::RegularFile::Status::Failed:
            error = file.filename().string() + ": cannot be read: " + readError;
            return false;
        case engine::RegularFile::Status::Ok:
            break;
    }
    return true;
}

}  // namespace game::scenes
