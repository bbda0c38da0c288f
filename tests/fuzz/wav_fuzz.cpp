// The WAV parser on arbitrary bytes. Invariant: an accepted file gives samples within -1..1, a
// positive rate and a length that matches them; a rejected one is a silent clip with a reason.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const engine::AudioClipRef clip =
        engine::WavFile::Parse(std::span<const uint8_t>(data, size), "fuzz", error);
    if (clip == nullptr || clip->name != "fuzz") std::abort();
    if (!error.empty()) {
        if (!clip->samples.empty()) std::abort();
        return 0;
    }
    if (clip->sampleRate <= 0) std::abort();
    for (float s : clip->samples)
        if (!std::isfinite(s) || s < -1.0f || s > 1.0f) std::abort();
    const double expected = static_cast<double>(clip->samples.size()) / clip->sampleRate;
    if (std::fabs(clip->length - expected) > 1e-9) std::abort();
    return 0;
}
