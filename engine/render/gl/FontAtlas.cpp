/*
 * Turns a font file into a glyph atlas and text into textured quads. Bake does the file reading,
 * packing and mip levels on the CPU; Upload takes that result, keeps its metrics and makes the GL
 * texture; Load runs both. Glyph metrics stay in pixels at the bake size, so measuring and layout
 * scale them by the requested size over kBakeSize. An empty codepoint list means glyphs are
 * indexed straight from kFirst; otherwise glyph i belongs to entry i of the sorted list.
 */
#include "engine/render/gl/FontAtlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// A power of two, so halving it for the mip levels ends exactly at 1: 512, 256 and so on, ten
// levels below the base.
constexpr int kAtlasSize = 1024;
constexpr float kBakeSize = 64.0f;
constexpr int kFirst = 32;
constexpr int kCount = 224;  // 32..255

}  // namespace

FontAtlas::~FontAtlas() {
    if (m_texture != 0) glDeleteTextures(1, &m_texture);
}

FontAtlas::Baked FontAtlas::Bake(const std::filesystem::path& file, const std::vector<uint32_t>& codepoints) {
    Baked out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "cannot read the font " + file.string();
        return out;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        out.error = "not a usable TrueType font: " + file.string();
        return out;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    // Stored as fractions of the size, so they hold at every size. With an ascent of 1500 and a
    // descent of -500 font units, scale is 64 / 2000 = 0.032, giving 0.75 and 0.25; the descent is
    // negated because the font stores it as negative below the baseline.
    out.ascent = static_cast<float>(ascent) * scale / kBakeSize;
    out.descent = static_cast<float>(-descent) * scale / kBakeSize;

    out.pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    out.codepoints = codepoints;
    // CenteredGlyph finds a glyph by binary search and uses the position found as the glyph index,
    // so the list must be sorted and free of duplicates before packing follows its order.
    std::sort(out.codepoints.begin(), out.codepoints.end());
    out.codepoints.erase(std::unique(out.codepoints.begin(), out.codepoints.end()), out.codepoints.end());
    std::vector<int> wanted(out.codepoints.begin(), out.codepoints.end());
    std::vector<stbtt_packedchar> packed(wanted.empty() ? kCount : wanted.size());
    stbtt_pack_context pack;
    // Four pixels of padding between glyphs keep neighbours from bleeding into each other when
    // filtered, above all in the smaller levels.
    if (stbtt_PackBegin(&pack, out.pixels.data(), kAtlasSize, kAtlasSize, 0, 4, nullptr) == 0) {
        out.error = "cannot pack the font " + file.string();
        return out;
    }
    stbtt_pack_range range{};
    range.font_size = kBakeSize;
    // The first codepoint counts only when no array is given; with an array, stb reads the
    // codepoints from it instead.
    range.first_unicode_codepoint_in_range = wanted.empty() ? kFirst : 0;
    range.array_of_unicode_codepoints = wanted.empty() ? nullptr : wanted.data();
    range.num_chars = static_cast<int>(packed.size());
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1);
    // Ends the packing before the result is checked, so its working memory is freed on failure
    // too.
    stbtt_PackEnd(&pack);
    if (ok == 0) {
        out.error = "the font " + file.string() + " does not fit its atlas";
        return out;
    }
    for (int size = kAtlasSize / 2; size >= 1; size /= 2) {
        // The first level averages the full atlas and each later one the level before it. The
        // reference is used only until the push_back below, which may move the vector's elements.
        const std::vector<unsigned char>& above = out.mips.empty() ? out.pixels : out.mips.back();
        const int from = size * 2;
        std::vector<unsigned char> level(static_cast<size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const size_t a = static_cast<size_t>(2 * y) * from + 2 * x;
                // Adding 2 before dividing by 4 rounds to nearest: a sum of 2 becomes 1, a sum of
                // 1 becomes 0.
                const int sum = above[a] + above[a + 1] + above[a + from] + above[a + from + 1];
                level[static_cast<size_t>(y) * size + x] = static_cast<unsigned char>((sum + 2) / 4);
            }
        out.mips.push_back(std::move(level));
    }
    for (const stbtt_packedchar& p : packed) {
        out.glyphs.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, static_cast<float>(p.x0) / kAtlasSize,
                              static_cast<float>(p.y0) / kAtlasSize, static_cast<float>(p.x1) / kAtlasSize,
                              static_cast<float>(p.y1) / kAtlasSize, p.xadvance});
    }
    return out;
}

bool FontAtlas::Upload(Baked baked, std::string& error) {
    // A failed bake returns before anything is touched, so a font uploaded earlier keeps its
    // glyphs and texture.
    if (!baked.error.empty()) {
        error = baked.error;
        return false;
    }
    m_glyphs = std::move(baked.glyphs);
    m_codepoints = std::move(baked.codepoints);
    m_ascent = baked.ascent;
    m_descent = baked.descent;
    if (m_texture != 0) glDeleteTextures(1, &m_texture);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Rows are tightly packed single bytes. GL's default alignment of 4 would expect padded rows
    // for the levels 2 and 1 pixels wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, baked.pixels.data());
    // mips[0] is GL level 1, as level 0 is the full atlas. The mipmapped minifying filter needs
    // the chain complete down to 1x1.
    int size = kAtlasSize / 2;
    for (size_t level = 0; level < baked.mips.size(); ++level, size /= 2)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level + 1), GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE,
                     baked.mips[level].data());
    if (baked.mips.empty()) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error,
                     const std::vector<uint32_t>& codepoints) {
    return Upload(Bake(file, codepoints), error);
}

bool FontAtlas::CenteredGlyph(uint32_t codepoint, float pixelSize, float cx, float cy, Quad& out) const {
    // Works only for a font baked from an explicit list; a Latin-1 one returns false here.
    if (m_codepoints.empty() || m_glyphs.empty()) return false;
    const auto it = std::lower_bound(m_codepoints.begin(), m_codepoints.end(), codepoint);
    if (it == m_codepoints.end() || *it != codepoint) return false;
    const Glyph& g = m_glyphs[static_cast<size_t>(it - m_codepoints.begin())];
    const float k = pixelSize / kBakeSize;
    const float w = (g.x1 - g.x0) * k, h = (g.y1 - g.y0) * k;
    // Centres the glyph's own box, ignoring its pen offset and advance. A box 32 wide at the bake
    // size, drawn at size 32 with cx 100, spans 92 to 108.
    out = {cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f, g.s0, g.t0, g.s1, g.t1};
    return true;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
    // A listed font has no direct index by codepoint, so text in it takes the first glyph. Callers
    // make sure there are glyphs before asking.
    if (!m_codepoints.empty()) return m_glyphs.front();
    // Keeps the index inside the table: 'A' (65) gives 33, and 300 becomes '?' and gives 31.
    if (codepoint < kFirst || codepoint >= kFirst + kCount) codepoint = '?';
    return m_glyphs[codepoint - kFirst];
}

float FontAtlas::Measure(std::string_view text, float pixelSize) const {
    if (m_glyphs.empty()) return 0;
    float width = 0;
    for (size_t i = 0; i < text.size();) width += GlyphFor(NextCodepoint(text, i)).advance;
    return width * pixelSize / kBakeSize;
}

void FontAtlas::Layout(std::string_view text, float pixelSize, float x, float y,
                       std::vector<Quad>& out) const {
    if (m_glyphs.empty()) return;
    const float k = pixelSize / kBakeSize;
    for (size_t i = 0; i < text.size();) {
        const Glyph& g = GlyphFor(NextCodepoint(text, i));
        // A glyph without width, such as a space, adds no quad but still moves the pen.
        if (g.x1 > g.x0)
            out.push_back({x + g.x0 * k, y + g.y0 * k, x + g.x1 * k, y + g.y1 * k, g.s0, g.t0, g.s1, g.t1});
        x += g.advance * k;
    }
}

}  // namespace engine
