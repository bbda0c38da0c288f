#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Reads Ogg Vorbis sound files (the game's compressed sounds), decoded whole with stb_vorbis: mono
/// or stereo (stereo is folded to mono), any sample rate. A file that cannot be read or decoded never
/// throws: the result is a silent clip of length 0 carrying the file's name, and `error` says what
/// was wrong, naming the file. Thread-safe (no shared state).
class OggFile {
public:
    /// Largest sound file read; a bigger one (or a folder, FIFO or device) is refused, not read.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    /// Loads `file`; the clip is named after the file without its extension ("click").
    static AudioClipRef Load(const std::filesystem::path& file, std::string& error);
    /// Decodes the bytes of a whole file; `name` names the clip and the file in `error`.
    static AudioClipRef Parse(std::span<const uint8_t> bytes, const std::string& name, std::string& error);

    /// The clip's name, rate and length as Load gives them, without its samples: reads the stream's
    /// headers and its last page, decodes nothing (for runs where no sound is heard).
    static AudioClipRef LoadLength(const std::filesystem::path& file, std::string& error);
    static AudioClipRef ParseLength(std::span<const uint8_t> bytes, const std::string& name, std::string& error);
};

}  // namespace engine
