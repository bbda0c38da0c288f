#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Picture.h"

namespace kits {

/// What decoding gave: a picture, or why there is none.
struct DecodedPicture {
    std::shared_ptr<const engine::Picture> picture;
    std::string error;
};

/// Turns downloaded bytes into a picture (PNG or JPEG through stb_image) showing the whole image with
/// its pivot at the centre. Anything else, a broken file, or an image of more than `maxPixels` pixels
/// (checked from its header, before any pixel is decoded) is an error, never a crash. Thread safe.
class PictureDecoder {
public:
    static constexpr long kDefaultMaxPixels = 2048L * 2048L;

    static DecodedPicture Decode(std::string_view bytes, long maxPixels = kDefaultMaxPixels);
};

}  // namespace kits
