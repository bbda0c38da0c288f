#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Reads RIFF/WAVE sound files: 16-bit PCM, mono or stereo (stereo is folded to mono), any sample
/// rate, in the plain or the extensible format header. A file that cannot be read or is not such a
/// file never throws: the result is a silent clip of length 0 carrying the file's name, and `error`
/// says what was wrong, naming the file. Thread-safe (no shared state).
class WavFile {
public:
    /// Largest sound file read (a few minutes of 48 kHz stereo); a bigger one is an error and silence.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    /// Only a regular file is read: a folder, FIFO or device gives an error and silence.
    /// Loads `file`; the clip is named after the file without its extension ("click").
    static AudioClipRef Load(const std::filesystem::path& file, std::string& error);
    /// Parses the bytes of a whole file; `name` names the clip and the file in `error`.
    static AudioClipRef Parse(std::span<const uint8_t> bytes, const std::string& name, std::string& error);
};

}  // namespace engine
