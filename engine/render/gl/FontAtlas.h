#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A TrueType font baked by stb_truetype into one GL texture (single channel, mipmapped), for the
/// printable ASCII and Latin-1 characters; others draw as '?'. Text is UTF-8. Needs a current GL
/// context from Load to destruction, on that context's thread.
class FontAtlas {
public:
    /// A glyph quad at pen position (0, baseline), in pixels at the requested size (y down), with its
    /// texture coordinates.
    struct Quad {
        float x0, y0, x1, y1;
        float s0, t0, s1, t1;
    };

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// A font baked into pixels, not yet a texture. Made without GL on any thread, so the baking
    /// can run while the window opens.
    struct Baked {
        struct Glyph {
            float x0, y0, x1, y1;  // in baked pixels relative to the pen
            float s0, t0, s1, t1;
            float advance;
        };
        std::vector<unsigned char> pixels;  // the atlas, one byte a pixel
        /// Its smaller levels, each half the last (averaged 2x2), down to 1x1: made here rather
        /// than by the GL driver, which on a software renderer takes a tenth of a second.
        std::vector<std::vector<unsigned char>> mips;
        std::vector<Glyph> glyphs;
        std::vector<uint32_t> codepoints;  // sorted; empty for Latin-1
        float ascent = 0.8f;
        float descent = 0.2f;
        std::string error;  // set when the font could not be baked
    };
    /// Reads and bakes the font (see Load); any thread, no GL.
    static Baked Bake(const std::filesystem::path& file, const std::vector<uint32_t>& codepoints = {});
    /// Makes the texture of a baked font; false with its error when the bake failed.
    bool Upload(Baked baked, std::string& error);

    /// Reads and bakes the font; false with a message naming the file when it is missing or unusable.
    /// With `codepoints` it bakes just those (an icon font's glyphs) instead of Latin-1.
    bool Load(const std::filesystem::path& file, std::string& error,
              const std::vector<uint32_t>& codepoints = {});
    /// The quad of one glyph, centred on (`cx`, `cy`) at `pixelSize`; false for a glyph not baked.
    bool CenteredGlyph(uint32_t codepoint, float pixelSize, float cx, float cy, Quad& out) const;
    /// Width of `text` at `pixelSize`, in the same units.
    float Measure(std::string_view text, float pixelSize) const;
    /// Appends the quads of `text` at `pixelSize`, the pen starting at `x` on the baseline `y`.
    void Layout(std::string_view text, float pixelSize, float x, float y, std::vector<Quad>& out) const;
    /// Distance from the baseline up to the top of capitals and down to the lowest descender, as
    /// fractions of the size.
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }
    unsigned texture() const { return m_texture; }

private:
    using Glyph = Baked::Glyph;
    const Glyph& GlyphFor(uint32_t codepoint) const;

    std::vector<Glyph> m_glyphs;  // codepoints 32..255, or those of m_codepoints
    std::vector<uint32_t> m_codepoints;  // sorted; empty for Latin-1
    float m_ascent = 0.8f;
    float m_descent = 0.2f;
    unsigned m_texture = 0;
};

}  // namespace engine
