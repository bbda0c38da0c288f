#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A decoded picture in memory, as an image widget shows it: 8-bit RGBA pixels in rows from the top,
/// the rectangle of it that is shown (in pixels) and the pivot within that rectangle (0..1 each way,
/// 0.5 = centre). Immutable once made and shared between widgets (std::shared_ptr<const Picture>);
/// the window build uploads it as a texture on first use.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    int rectX = 0;
    int rectY = 0;
    int rectWidth = 0;
    int rectHeight = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
};

}  // namespace engine
