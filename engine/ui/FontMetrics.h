#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ui/TextRun.h"

namespace engine {

/// How wide a line of text is in a TrueType font: the advance widths of its Latin-1 glyphs, read
/// once from the font file. The window draws its words with the same advances (FontAtlas), so a
/// layout measured with these is the same headless as in the window. Codepoints outside 32..255
/// measure as '?', as they are drawn. Immutable after Load; any thread.
class FontMetrics {
public:
    /// The interface's text font, relative to the assets folder.
    static constexpr const char* kTextFont = "fonts/Roboto-Medium.ttf";

    /// Reads the advances of `file`; false with a message when it is missing or not a usable font.
    bool Load(const std::filesystem::path& file, std::string& error);
    /// Width of `text` (UTF-8) at a font size of `size` (the font's pixel height).
    float Measure(std::string_view text, float size) const;

    /// How the interface measures its words: the text font from the assets folder, loaded on first
    /// use, or EstimateTextWidth when it cannot be read.
    static MeasureText Interface();

private:
    std::array<float, 224> m_advance{};  // codepoints 32..255, per unit of pixel height
};

}  // namespace engine
