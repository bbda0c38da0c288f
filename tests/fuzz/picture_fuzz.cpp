// The picture decoder on arbitrary bytes, as a hostile promotion server would send them. Invariant: a
// decoded picture is within the size limits and holds exactly its pixels; a refusal has a reason.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kits/images/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kits::DecodedPicture decoded =
        kits::PictureDecoder::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded.picture) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const engine::Picture& p = *decoded.picture;
    if (!decoded.error.empty() || p.width <= 0 || p.height <= 0) std::abort();
    if (p.width > kits::PictureDecoder::kMaxSide || p.height > kits::PictureDecoder::kMaxSide) std::abort();
    if (p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) std::abort();
    if (p.rectWidth != p.width || p.rectHeight != p.height) std::abort();
    return 0;
}
