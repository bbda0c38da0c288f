/*
 * Reads a font's advance widths into a table once, then measures text by summing table entries,
 * without kerning. Load must succeed before Measure gives real widths, since the table starts at
 * zero. Interface shares one loaded font among all the measuring functions it returns.
 */
#include "engine/ui/FontMetrics.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/ui/Utf8.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {

namespace {

constexpr uint32_t kFirst = 32;
constexpr uint32_t kCount = 224;

}  // namespace

bool FontMetrics::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + file.string();
        return false;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // stb_truetype trusts the table directory, so a file that does not even have one whole is
    // turned away before it reads any.
    auto u16 = [&data](size_t at) { return static_cast<size_t>(data[at] << 8 | data[at + 1]); };
    // The size test comes first because the signature bytes, and the table count read through u16
    // below, lie within the first 12 bytes.
    const bool sfnt = data.size() >= 12 && ((data[0] == 0 && data[1] == 1 && data[2] == 0 && data[3] == 0) ||
                                            std::string_view(reinterpret_cast<const char*>(data.data()), 4) == "true");
    stbtt_fontinfo info;
    // The directory is a 12-byte header plus 16 bytes per table: with 10 tables the file needs at
    // least 172 bytes.
    if (!sfnt || data.size() < 12 + 16 * u16(4) ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        error = "not a usable TrueType font: " + file.string();
        return false;
    }
    // Scaling to a pixel height of 1 lets Measure multiply by any size: an advance stored as 0.5
    // adds 10 at size 20.
    const float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
    for (uint32_t i = 0; i < kCount; ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(kFirst + i), &advance, &bearing);
        m_advance[i] = static_cast<float>(advance) * scale;
    }
    return true;
}

float FontMetrics::Measure(std::string_view text, float size) const {
    float width = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        // Keeps the index below inside the table; a line break also counts as '?'.
        if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
        width += m_advance[cp - kFirst];
    }
    return width * size;
}

MeasureText FontMetrics::Interface() {
    // Initialised once, even with several threads calling; a failed load is remembered as null and
    // not retried.
    static const std::shared_ptr<const FontMetrics> font = [] {
        auto metrics = std::make_shared<FontMetrics>();
        std::string error;
        return metrics->Load(AssetFolder::Resolve(kTextFont), error) ? metrics : nullptr;
    }();
    if (!font) return EstimateTextWidth;
    return [shared = font](std::string_view text, float size) { return shared->Measure(text, size); };
}

}  // namespace engine
