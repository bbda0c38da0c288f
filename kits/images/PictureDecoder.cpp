/*
 * Turns PNG bytes into an RGBA picture, or into an error text with no picture. Decode checks the
 * signature and the size in the header by hand, then lets libpng parse the header and checks its
 * size again, and only then allocates the pixels and reads them. Each step returns at its first
 * failure.
 */
#include "kits/images/PictureDecoder.h"

#include <fmt/format.h>
#include <png.h>

#include <cstring>
#include <vector>

namespace kits {

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";

// The cast to unsigned char stops bytes from 0x80 up being sign-extended into the higher bits.
// Bytes 00 00 08 00 give 2048. The caller makes sure that at + 4 lies within `b`.
uint32_t BigEndian(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::string TooLarge(uint64_t w, uint64_t h, long maxPixels) {
    return fmt::format("picture too large: {} x {} pixels (at most {} a side and {} in all)", w, h,
                       PictureDecoder::kMaxSide, maxPixels);
}

// The sides are tested first, so the product is at most 2048 * 2048 and cannot overflow. A zero
// side passes, which is why Decode tests for it separately.
bool Fits(uint64_t w, uint64_t h, long maxPixels) {
    const auto side = static_cast<uint64_t>(PictureDecoder::kMaxSide);
    return w <= side && h <= side && w * h <= static_cast<uint64_t>(maxPixels);
}

/// Frees libpng's reading state whichever way decoding ends.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

}  // namespace

DecodedPicture PictureDecoder::Decode(std::string_view bytes, long maxPixels) {
    DecodedPicture out;
    if (bytes.substr(0, kSignature.size()) != kSignature) {
        out.error = "not a PNG picture";
        return out;
    }
    // The header chunk comes first in every PNG: its size is checked here, before libpng sees the file.
    if (bytes.size() < 33 || bytes.substr(12, 4) != "IHDR") {
        out.error = "picture does not decode: no header chunk";
        return out;
    }
    // The 8-byte signature, 4-byte chunk length and 4-byte type put the width at 16 and the height
    // at 20; 13 data bytes and a 4-byte checksum complete the 33 required above.
    const uint64_t headerWidth = BigEndian(bytes, 16), headerHeight = BigEndian(bytes, 20);
    if (!Fits(headerWidth, headerHeight, maxPixels)) {
        out.error = TooLarge(headerWidth, headerHeight, maxPixels);
        return out;
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        out.error = fmt::format("picture does not decode: {}", image.message);
        return out;
    }
    if (image.width == 0 || image.height == 0 || !Fits(image.width, image.height, maxPixels)) {
        out.error = TooLarge(image.width, image.height, maxPixels);
        return out;
    }
    // Set before PNG_IMAGE_SIZE, which depends on the format: at 4 bytes a pixel, 100 x 50 needs
    // 20000 bytes.
    image.format = PNG_FORMAT_RGBA;
    auto picture = std::make_shared<engine::Picture>();
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr) == 0) {
        out.error = fmt::format("picture does not decode: {}", image.message);
        return out;
    }
    picture->rectWidth = picture->width;
    picture->rectHeight = picture->height;
    out.picture = std::move(picture);
    return out;
}

}  // namespace kits
