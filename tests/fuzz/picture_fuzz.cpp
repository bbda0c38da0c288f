// The picture decoder on arbitrary bytes, as a hostile promotion server would send them. Invariant: a
// decoded picture is within the size limits and holds exactly its pixels; a refusal has a reason. Each
// input is decoded as it is and again with its chunk checksums made right, so that mutations reach the
// decoder's inner workings instead of stopping at a checksum.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kits/images/PictureDecoder.h"

namespace {

void Check(std::string_view bytes) {
    const kits::DecodedPicture decoded = kits::PictureDecoder::Decode(bytes);
    if (!decoded.picture) {
        if (decoded.error.empty()) std::abort();
        return;
    }
    const engine::Picture& p = *decoded.picture;
    if (!decoded.error.empty() || p.width <= 0 || p.height <= 0) std::abort();
    if (p.width > kits::PictureDecoder::kMaxSide || p.height > kits::PictureDecoder::kMaxSide) std::abort();
    if (p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) std::abort();
    if (p.rectWidth != p.width || p.rectHeight != p.height) std::abort();
}

uint32_t BigEndian(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

/// The bytes with the checksum of every whole chunk after the signature recomputed.
std::string WithRightChecksums(std::string b) {
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint64_t length = BigEndian(b, at);
        if (length > b.size() - at - 12) break;
        const auto* typeAndData = reinterpret_cast<const Bytef*>(b.data() + at + 4);
        const uint32_t crc = static_cast<uint32_t>(crc32(0, typeAndData, static_cast<uInt>(length + 4)));
        for (size_t i = 0; i < 4; ++i) b[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(WithRightChecksums(bytes));
    return 0;
}
