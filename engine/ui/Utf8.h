#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

/// The next codepoint of UTF-8 `text` at byte `i`, advancing `i` past it; a malformed sequence
/// reads as '?' (one byte, or up to the byte that broke it). `i` must be below `text.size()`.
/// The text is measured (FontMetrics) and drawn (FontAtlas) by this one reading, so both agree.
inline uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    uint32_t cp = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace engine
