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

/// Turns downloaded bytes into a picture showing the whole image with its pivot at the centre. Pictures
/// from the network are PNG files, decoded by libpng (checksums checked, every chunk bounded). The size is
/// read from the file's header and a picture wider or taller than kMaxSide, or of more than `maxPixels`
/// pixels, is refused before any pixel is decoded. Anything else, or a broken file, is an error, never a
/// crash. Thread safe.
class PictureDecoder {
public:
    static constexpr long kMaxSide = 2048;
    static constexpr long kDefaultMaxPixels = kMaxSide * kMaxSide;

    static DecodedPicture Decode(std::string_view bytes, long maxPixels = kDefaultMaxPixels);
};

}  // namespace kits
