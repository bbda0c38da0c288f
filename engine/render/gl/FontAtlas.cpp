#include "engine/render/gl/FontAtlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {

namespace {

constexpr int kAtlasSize = 1024;
constexpr float kBakeSize = 64.0f;
constexpr int kFirst = 32;
constexpr int kCount = 224;  // 32..255

/// Next codepoint of UTF-8 `text` at `i`; malformed bytes read as '?'.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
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

}  // namespace

FontAtlas::~FontAtlas() {
    if (m_texture != 0) glDeleteTextures(1, &m_texture);
}

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error,
                     const std::vector<uint32_t>& codepoints) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + file.string();
        return false;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        error = "not a usable TrueType font: " + file.string();
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    m_ascent = static_cast<float>(ascent) * scale / kBakeSize;
    m_descent = static_cast<float>(-descent) * scale / kBakeSize;

    std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    m_codepoints = codepoints;
    std::sort(m_codepoints.begin(), m_codepoints.end());
    m_codepoints.erase(std::unique(m_codepoints.begin(), m_codepoints.end()), m_codepoints.end());
    std::vector<int> wanted(m_codepoints.begin(), m_codepoints.end());
    std::vector<stbtt_packedchar> packed(wanted.empty() ? kCount : wanted.size());
    stbtt_pack_context pack;
    if (stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 4, nullptr) == 0) {
        error = "cannot pack the font " + file.string();
        return false;
    }
    stbtt_pack_range range{};
    range.font_size = kBakeSize;
    range.first_unicode_codepoint_in_range = wanted.empty() ? kFirst : 0;
    range.array_of_unicode_codepoints = wanted.empty() ? nullptr : wanted.data();
    range.num_chars = static_cast<int>(packed.size());
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    if (ok == 0) {
        error = "the font " + file.string() + " does not fit its atlas";
        return false;
    }
    m_glyphs.clear();
    for (const stbtt_packedchar& p : packed) {
        m_glyphs.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, static_cast<float>(p.x0) / kAtlasSize,
                            static_cast<float>(p.y0) / kAtlasSize, static_cast<float>(p.x1) / kAtlasSize,
                            static_cast<float>(p.y1) / kAtlasSize, p.xadvance});
    }

    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool FontAtlas::CenteredGlyph(uint32_t codepoint, float pixelSize, float cx, float cy, Quad& out) const {
    if (m_codepoints.empty() || m_glyphs.empty()) return false;
    const auto it = std::lower_bound(m_codepoints.begin(), m_codepoints.end(), codepoint);
    if (it == m_codepoints.end() || *it != codepoint) return false;
    const Glyph& g = m_glyphs[static_cast<size_t>(it - m_codepoints.begin())];
    const float k = pixelSize / kBakeSize;
    const float w = (g.x1 - g.x0) * k, h = (g.y1 - g.y0) * k;
    out = {cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f, g.s0, g.t0, g.s1, g.t1};
    return true;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
    if (!m_codepoints.empty()) return m_glyphs.front();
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
        if (g.x1 > g.x0)
            out.push_back({x + g.x0 * k, y + g.y0 * k, x + g.x1 * k, y + g.y1 * k, g.s0, g.t0, g.s1, g.t1});
        x += g.advance * k;
    }
}

}  // namespace engine
