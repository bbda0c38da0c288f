/*
 * Turns Ogg Vorbis bytes into clips of mono float samples, or into clips given only a name, rate
 * and length. Each file entry point passes a parser to sound_file::Load, which reads the file and
 * calls that parser with its bytes; the parsers can also be called on bytes already in memory. A
 * parser that refuses its input sets a short reason and returns a silent clip, and
 * sound_file::Load puts the path in front. Both parsers work out the length as frames over rate,
 * so they must change together.
 */
#include "engine/audio/OggFile.h"

#include "engine/audio/SoundFile.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

// stb_vorbis is compiled here (the browser build has no libstb); its names stay in this file.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"  // the names below differ between GCC and clang
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

#include "engine/platform/RegularFile.h"

namespace engine {

namespace {

using sound_file::Silent;

}  // namespace

AudioClipRef OggFile::Load(const std::filesystem::path& file, std::string& error) {
    return sound_file::Load(file, kMaxFileBytes, &OggFile::Parse, error);
}

AudioClipRef OggFile::Parse(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
    // stb_vorbis takes the size as an int, so a larger span could not be passed on intact. Load's
    // 64 MiB cap stays far below this; the check serves direct callers.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "too large";
        return Silent(name);
    }
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate,
                                                &decoded);
    // The decoder allocates this buffer with malloc, so free must release it. Taking ownership
    // before the checks covers the early return too.
    std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || decoded == nullptr || channels < 1 || rate <= 0) {
        error = "not an Ogg Vorbis file, or a damaged one";
        return Silent(name);
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->samples.resize(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += static_cast<float>(decoded[static_cast<size_t>(i) * channels + c]);
        // Scales and averages in one division: a stereo frame of 16384 and 0 gives 16384 / 65536 =
        // 0.25.
        clip->samples[static_cast<size_t>(i)] = sum / (32768.0f * static_cast<float>(channels));
    }
    clip->length = static_cast<double>(frames) / rate;
    return clip;
}

AudioClipRef OggFile::LoadLength(const std::filesystem::path& file, std::string& error) {
    return sound_file::Load(file, kMaxFileBytes, &OggFile::ParseLength, error);
}

AudioClipRef OggFile::ParseLength(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "too large";
        return Silent(name);
    }
    int openError = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &openError, nullptr);
    if (vorbis == nullptr) {
        error = "not an Ogg Vorbis file, or a damaged one";
        return Silent(name);
    }
    // The info is returned by value and outlives the close below, but both queries need the
    // decoder still open.
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis);
    stb_vorbis_close(vorbis);
    // stb_vorbis answers 0 when it cannot find the stream's length, so 0 is refused here.
    if (info.channels < 1 || info.sample_rate == 0 || frames == 0 || frames > static_cast<unsigned>(INT_MAX)) {
        error = "not an Ogg Vorbis file, or a damaged one";
        return Silent(name);
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = static_cast<int>(info.sample_rate);
    clip->length = static_cast<double>(frames) / clip->sampleRate;
    return clip;
}

}  // namespace engine
