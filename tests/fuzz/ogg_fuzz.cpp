// The Ogg Vorbis reader on arbitrary bytes. Invariant: an accepted file gives samples within -1..1, a
// positive rate, a length that matches them and no more samples than the stream declared (the length
// read without decoding); a rejected one is a silent clip with a reason.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/OggFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::string error, lengthError;
    const engine::AudioClipRef clip = engine::OggFile::Parse(bytes, "fuzz", error);
    const engine::AudioClipRef probed = engine::OggFile::ParseLength(bytes, "fuzz", lengthError);
    if (clip == nullptr || clip->name != "fuzz" || probed == nullptr || !probed->samples.empty())
        std::abort();
    if (!error.empty()) {
        if (!clip->samples.empty() || clip->length != 0) std::abort();
        return 0;
    }
    if (!lengthError.empty() || clip->sampleRate <= 0 || clip->sampleRate != probed->sampleRate) std::abort();
    for (float s : clip->samples)
        if (!std::isfinite(s) || s < -1.0f || s > 1.0f) std::abort();
    const double expected = static_cast<double>(clip->samples.size()) / clip->sampleRate;
    if (std::fabs(clip->length - expected) > 1e-9 || clip->length > probed->length + 1e-9) std::abort();
    return 0;
}
