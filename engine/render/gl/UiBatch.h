#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/VertexStream.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// The interface's triangles on their way to the screen, drawn cheaply for a fill-bound phone GPU.
///
/// A rounded rect is cut into nine pieces: its interior and its straight edges are flat triangles
/// whose soft edge is a distance interpolated along the triangle (a plain shader); only the four
/// corner squares work out a rounded shape's distance per pixel. Glyphs and pictures have their own
/// plain textured shaders. Everything queued keeps its painting order: each shape takes the next
/// layer of the depth buffer, the fully covered interiors of opaque shapes are drawn first, without
/// blending, nearest first, writing depth, and then the rest blends over them in order, skipping
/// what an opaque shape queued later covers. Without a depth buffer (or for own drawing, `Ordered`)
/// everything blends in order instead, looking the same.
///
/// Needs a current GL context from Init to destruction. Queuing allocates only while its lists
/// grow to their size.
class UiBatch {
public:
    UiBatch() = default;
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// Builds the shaders; false with the driver's message when one fails.
    bool Init(std::string& error);

    /// Starts a frame of the interface over whatever the framebuffer holds: with `layered` the depth
    /// buffer (when the framebuffer has one) is cleared and shapes are layered in it. `viewport` is
    /// the framebuffer's size ({0, 0}: the GL viewport's).
    void Start(bool layered, glm::ivec2 viewport);
    /// Whether opaque interiors go ahead of the rest through the depth buffer this frame.
    bool layered() const { return m_layered; }

    /// A rounded rect (corner `radius`, clamped to half the shorter side); with `ring` > 0 only an
    /// outline that wide. `covered` (window pixels; empty: none) is a part of the screen that a shape
    /// queued later paints fully opaque, such as the face over a drop shadow: the fully covered middle
    /// of this shape is left out there, which changes no pixel and shades far fewer.
    void RoundRect(const UiRect& r, float radius, glm::vec4 color, float ring = 0, const UiRect& covered = {});
    /// The part of the filled rounded rect `r` with corner `radius` that RoundRect paints in full
    /// (with an opaque colour, fully opaque): its middle, short of the soft edges and the corners.
    static UiRect SolidPart(const UiRect& r, float radius);
    /// A line from `a` to `b`, `width` wide with round ends.
    void Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
    /// A glyph quad of an atlas texture (its red channel is coverage) in `color`, moved by `offset`
    /// pixels right and down (a shadow). Consecutive glyphs of a run share a layer: call NextLayer
    /// before each run.
    void Glyph(const FontAtlas::Quad& q, unsigned atlas, glm::vec4 color, float offset = 0);
    /// A picture texture over the quad `corners` (clockwise from top left) with `uvs`.
    void Picture(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], unsigned texture);
    /// Moves the next shapes one layer nearer.
    void NextLayer();

    /// Draws what is queued into a framebuffer of `viewport` pixels and empties the queue; what is
    /// queued later is drawn over it. The GL state is left with blending on and no depth test.
    void Flush(glm::ivec2 viewport);
    /// Ends the frame: draws the rest and leaves the depth test off.
    void Finish(glm::ivec2 viewport);

private:
    enum class Shader : uint8_t { Flat, Round, Glyph, Picture };
    struct Run {
        Shader shader;
        unsigned texture;
        uint32_t first;
        uint32_t count;
    };
    /// Appends one vertex: position, depth, colour and the shader's own four + two values.
    static void Put(std::vector<float>& to, glm::vec2 p, float z, glm::vec4 c, glm::vec4 a, glm::vec2 b);
    /// A flat quad between `lo` and `hi` in a shape's own frame (centred on `center`) whose
    /// soft edge is the distance `d` at its corners (d > 0 outside).
    void FlatQuad(glm::vec2 center, glm::vec2 lo, glm::vec2 hi, const float (&d)[4], float ring, glm::vec4 c,
                  bool opaque);
    /// A fully covered flat quad (edge distance `inside` everywhere) less the part of it inside the
    /// rect from `holeLo` to `holeHi` (the shape's own frame): up to four quads round the hole.
    void FlatQuadAround(glm::vec2 center, glm::vec2 lo, glm::vec2 hi, float inside, glm::vec4 c, bool opaque,
                        glm::vec2 holeLo, glm::vec2 holeHi);
    /// The signed-distance quad of a rounded rect's part between `lo` and `hi` (one of its corner
    /// squares with `corner`).
    void RoundQuad(glm::vec2 center, glm::vec2 lo, glm::vec2 hi, glm::vec2 half, float radius, float ring,
                   glm::vec4 c, bool corner);
    /// One corner square of a rounded rect, `sign` the quadrant, `k` its side inward from the outer
    /// bound `e`; `inside` the edge distance of a fully covered point.
    void Corner(glm::vec2 center, glm::vec2 sign, glm::vec2 e, float k, glm::vec2 half, float rad, float ring,
                float inside, glm::vec4 c, bool opaque);
    void ClearDepth();
    /// Opens (or continues) a run of the ordered list.
    void Extend(Shader shader, unsigned texture, uint32_t vertices);
    float Depth() const;

    ShaderProgram m_programs[4];
    int m_viewportAt[4] = {-1, -1, -1, -1};
    VertexStream m_opaqueStream;
    VertexStream m_orderedStream;
    // x, y, z, r, g, b, a, a0..a3, b0, b1
    std::vector<float> m_opaque;
    std::vector<float> m_opaqueNearFirst;
    std::vector<float> m_ordered;
    std::vector<Run> m_runs;
    glm::ivec2 m_viewport{0};
    bool m_layered = false;
    uint32_t m_layer = 0;
};

}  // namespace engine
