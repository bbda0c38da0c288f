#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

/// What the sound readers share: a silent clip carrying a name, and reading a whole sound file as a
/// regular file of at most `maxBytes` before handing its bytes to a format's parser. Never throws: a
/// missing, odd (folder, FIFO, device) or oversized file, or bytes the parser refuses, give a silent clip
/// of length 0 named after the file and an `error` naming the file. Thread-safe.
namespace sound_file {

using ParseFn = AudioClipRef (*)(std::span<const uint8_t> bytes, const std::string& name, std::string& error);

std::shared_ptr<AudioClip> Silent(const std::string& name);
AudioClipRef Load(const std::filesystem::path& file, size_t maxBytes, ParseFn parse, std::string& error);

}  // namespace sound_file
}  // namespace engine
