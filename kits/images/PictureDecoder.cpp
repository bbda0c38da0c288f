/*
 * Turns PNG or JPEG bytes into RGBA pixels through stb_image. The checks go from cheap to costly:
 * signature, byte length, the size in the header, and the pixels last, so an oversized picture is
 * refused before memory is taken for them. A failure fills `error` and leaves `picture` null.
 */
#include "kits/images/PictureDecoder.h"

#include <fmt/format.h>

#include <cstring>

// The implementation comes from Debian's libstb, so other users of stb_image link the same one.
#include <stb/stb_image.h>

namespace kits {

namespace {

bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool IsJpeg(std::string_view b) { return b.size() >= 3 && std::memcmp(b.data(), "\xff\xd8\xff", 3) == 0; }

// The caller makes sure that four bytes follow `at`. Bytes 00 00 04 00 give 1024; the unsigned
// cast keeps a byte of 0x80 or more from being sign-extended over the higher ones.
uint32_t BigEndian(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

}  // namespace

DecodedPicture PictureDecoder::Decode(std::string_view bytes, long maxPixels) {
    DecodedPicture out;
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        out.error = "not a PNG or JPEG picture";
        return out;
    }
    // stb_image takes the length as an int, so a longer input would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        out.error = "picture file too large";
        return out;
    }
    // A PNG says its size in its first chunk; refuse a huge one before stb_image looks at it.
    if (IsPng(bytes) && bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
        // The 8-byte signature, the chunk's length and its type come first, which puts the width
        // at 16 and the height at 20. In 64 bits the product of two 32-bit sizes cannot overflow.
        const uint64_t w = BigEndian(bytes, 16), h = BigEndian(bytes, 20);
        if (w * h > static_cast<uint64_t>(maxPixels)) {
            out.error = fmt::format("picture too large: {} x {} pixels (at most {})", w, h, maxPixels);
            return out;
        }
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(data, length, &w, &h, &channels) == 0 || w <= 0 || h <= 0) {
        out.error = fmt::format("picture does not decode: {}", stbi_failure_reason());
        return out;
    }
    // For a JPEG this is the first size check.
    if (static_cast<long long>(w) * h > maxPixels) {
        out.error = fmt::format("picture too large: {} x {} pixels (at most {})", w, h, maxPixels);
        return out;
    }
    // The final 4 asks for four channels whatever the file holds, so a 2 x 3 picture gives the 24
    // bytes copied below.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (pixels == nullptr) {
        out.error = fmt::format("picture does not decode: {}", stbi_failure_reason());
        return out;
    }
    auto picture = std::make_shared<engine::Picture>();
    picture->width = w;
    picture->height = h;
    picture->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    picture->rectWidth = w;
    picture->rectHeight = h;
    out.picture = std::move(picture);
    return out;
}

}  // namespace kits
