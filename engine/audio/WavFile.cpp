/*
 * Walks the chunks of a RIFF/WAVE file held in memory and turns its 16-bit PCM samples into mono
 * floats. The format chunk must come before the data chunk, since the channel count and rate
 * decide how the samples are cut into frames. The first data chunk ends the walk and yields the
 * clip; chunks of other kinds are stepped over. Load gets the bytes through sound_file::Load,
 * which calls Parse back.
 */
#include "engine/audio/WavFile.h"

#include "engine/audio/SoundFile.h"

#include <cstring>
#include <vector>

#include "engine/platform/RegularFile.h"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from its low byte up, whatever the host's byte order: 0x44 0xAC gives 0xAC44,
// or 44100.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Bytes are widened to unsigned before shifting, because a top byte of 0x80 or more shifted by 24
// does not fit a signed int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Reads four bytes at p, so the caller must first check that they exist.
bool Is(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

using sound_file::Silent;

}  // namespace

AudioClipRef WavFile::Load(const std::filesystem::path& file, std::string& error) {
    return sound_file::Load(file, kMaxFileBytes, &WavFile::Parse, error);
}

AudioClipRef WavFile::Parse(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
    error.clear();
    if (bytes.size() < 12 || !Is(bytes.data(), "RIFF") || !Is(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return Silent(name);
    }
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition keeps body within the file's size, so this subtraction cannot wrap;
        // adding body and size could, where size_t is 32 bits.
        if (size > bytes.size() - body) {
            error = "chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                    "\" runs past the end (" + std::to_string(size) + " bytes declared, " +
                    std::to_string(bytes.size() - body) + " left)";
            return Silent(name);
        }
        if (Is(chunk, "fmt ")) {
            // The basic fields read below end at byte 16.
            if (size < 16) {
                error = "format chunk too short";
                return Silent(name);
            }
            const uint8_t* f = bytes.data() + body;
            uint16_t format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            const uint16_t blockAlign = U16(f + 12);
            bits = U16(f + 14);
            // The extensible header keeps the real format in the first two bytes of its sub-format GUID.
            if (format == kFormatExtensible && size >= 40) format = U16(f + 24);
            if (format != kFormatPcm) {
                error = "format " + std::to_string(format) + " is not PCM";
                return Silent(name);
            }
            if (bits != 16) {
                error = std::to_string(bits) + "-bit samples; only 16-bit PCM is read";
                return Silent(name);
            }
            if (channels != 1 && channels != 2) {
                error = std::to_string(channels) + " channels; only mono and stereo are read";
                return Silent(name);
            }
            // A frame is two bytes per channel, so the block must be 2 for mono and 4 for stereo;
            // the sample loop assumes that packing.
            if (rate == 0 || rate > 384000 || blockAlign != channels * 2) {
                error = "inconsistent format (rate " + std::to_string(rate) + ", block " +
                        std::to_string(blockAlign) + ")";
                return Silent(name);
            }
            haveFormat = true;
        } else if (Is(chunk, "data")) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return Silent(name);
            }
            auto clip = std::make_shared<AudioClip>();
            clip->name = name;
            clip->sampleRate = static_cast<int>(rate);
            // A trailing partial frame is dropped: 10 bytes of stereo give 2 frames.
            const size_t frames = size / (2u * channels);
            clip->samples.resize(frames);
            const uint8_t* d = bytes.data() + body;
            for (size_t i = 0; i < frames; ++i) {
                float sum = 0;
                for (uint16_t c = 0; c < channels; ++c)
                    sum +=
                        static_cast<float>(static_cast<int16_t>(U16(d + (i * channels + c) * 2))) / 32768.0f;
                // Averaging keeps the fold in range: 16384 and -8192 become 0.5 and -0.25, then
                // 0.125.
                clip->samples[i] = sum / static_cast<float>(channels);
            }
            clip->length = static_cast<double>(frames) / rate;
            return clip;
        }
        pos = body + size + (size & 1u);  // chunks are padded to an even size
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return Silent(name);
}

}  // namespace engine
