#include "engine/render/gl/UiBatch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

namespace {

// One vertex layout for every interface shader: position with its depth layer, colour, and four
// plus two values each shader reads its own way.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec4 a_a;
layout(location = 3) in vec2 a_b;
uniform vec2 u_viewport;
out vec4 v_color;
out vec4 v_a;
out vec2 v_b;
void main() {
    v_color = a_color;
    v_a = a_a;
    v_b = a_b;
    gl_Position = vec4(a_pos.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_pos.y / u_viewport.y * 2.0,
                       a_pos.z * 2.0 - 1.0, 1.0);
}
)";

// Interiors and straight edges: the distance to the edge comes interpolated (a.x, > 0 outside;
// a.y the width of an outline, 0 for a filled shape).
const char* kFlat = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec4 v_a;
in vec2 v_b;
out vec4 o_color;
void main() {
    float d = v_a.y > 0.0 ? abs(v_a.x + v_a.y * 0.5) - v_a.y * 0.5 : v_a.x;
    o_color = vec4(v_color.rgb, v_color.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

// A rounded rect's signed distance (a.xy the point, a.zw the half size, b.x the corner radius,
// b.y the width of an outline): the corners, and small shapes whole.
const char* kRound = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec4 v_a;
in vec2 v_b;
out vec4 o_color;
void main() {
    vec2 q = abs(v_a.xy) - v_a.zw + v_b.x;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_b.x;
    if (v_b.y > 0.0) d = abs(d + v_b.y * 0.5) - v_b.y * 0.5;
    o_color = vec4(v_color.rgb, v_color.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

// A glyph of a font atlas: its red channel is the coverage.
const char* kGlyph = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec4 v_a;
in vec2 v_b;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = vec4(v_color.rgb, v_color.a * texture(u_texture, v_a.xy).r);
}
)";

const char* kPicture = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec4 v_a;
in vec2 v_b;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 p = texture(u_texture, v_a.xy);
    o_color = vec4(p.rgb * v_color.rgb, p.a * v_color.a);
}
)";

constexpr size_t kStride = 13;
// Layers of one frame before the depth buffer is cleared again: coarse enough for a 16-bit buffer.
constexpr uint32_t kLayers = 1u << 14;
constexpr float kLayerStep = 1.0f / static_cast<float>(kLayers);

}  // namespace

bool UiBatch::Init(std::string& error) {
    const char* fragments[4] = {kFlat, kRound, kGlyph, kPicture};
    for (int i = 0; i < 4; ++i) {
        if (!m_programs[i].Build(kVertex, fragments[i], error)) return false;
        m_programs[i].Use();
        m_viewportAt[i] = m_programs[i].Uniform("u_viewport");
        glUniform1i(m_programs[i].Uniform("u_texture"), 0);
    }
    m_opaqueStream.Init({3, 4, 4, 2});
    m_orderedStream.Init({3, 4, 4, 2});
    return true;
}

void UiBatch::Start(bool layered, glm::ivec2 viewport) {
    m_opaque.clear();
    m_ordered.clear();
    m_runs.clear();
    m_layer = 0;
    m_viewport = viewport;
    m_layered = false;
    if (!layered) return;
    if (viewport.x <= 0 || viewport.y <= 0) {
        GLint at[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, at);
        m_viewport = {at[2], at[3]};
    }
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    if (bits < 16) return;  // no depth buffer: everything blends in order
    m_layered = true;
    ClearDepth();
}

void UiBatch::ClearDepth() {
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (scissor == GL_TRUE) glEnable(GL_SCISSOR_TEST);
}

float UiBatch::Depth() const {
    return 1.0f - static_cast<float>(m_layer) * kLayerStep;
}

void UiBatch::NextLayer() {
    if (++m_layer < kLayers - 1) return;
    m_layer = 1;
    if (!m_layered) return;  // in order, the layers mean nothing
    // Out of layers: what is queued is drawn and the layers start again above it.
    Flush(m_viewport);
    ClearDepth();
}

void UiBatch::Put(std::vector<float>& to, glm::vec2 p, float z, glm::vec4 c, glm::vec4 a, glm::vec2 b) {
    const float v[kStride] = {p.x, p.y, z, c.r, c.g, c.b, c.a, a.x, a.y, a.z, a.w, b.x, b.y};
    to.insert(to.end(), std::begin(v), std::end(v));
}

void UiBatch::Extend(Shader shader, unsigned texture, uint32_t vertices) {
    if (!m_runs.empty() && m_runs.back().shader == shader && m_runs.back().texture == texture) {
        m_runs.back().count += vertices;
        return;
    }
    const auto first = static_cast<uint32_t>(m_ordered.size() / kStride) - vertices;
    m_runs.push_back({shader, texture, first, vertices});
}

void UiBatch::FlatQuad(glm::vec2 center, glm::vec2 lo, glm::vec2 hi, const float (&d)[4], float ring, glm::vec4 c,
                       bool opaque) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const glm::vec2 p[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    std::vector<float>& to = opaque ? m_opaque : m_ordered;
    const float z = Depth();
    for (int i : {0, 1, 2, 0, 2, 3}) Put(to, center + p[i], z, c, {d[i], ring, 0, 0}, {0, 0});
    if (!opaque) Extend(Shader::Flat, 0, 6);
}

void UiBatch::RoundQuad(glm::vec2 center, glm::vec2 lo, glm::vec2 hi, glm::vec2 half, float radius, float ring,
                        glm::vec4 c, bool corner) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const glm::vec2 p[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const float z = Depth();
    // A corner square lies in one quadrant of the shape, where abs() is linear: its point goes in
    // the corner's own small frame, which keeps the numbers exact at a low precision.
    const glm::vec2 frame(std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f);
    for (int i : {0, 1, 2, 0, 2, 3}) {
        glm::vec2 local = p[i], size = half;
        if (corner) {
            local = glm::abs(p[i]) - half + radius + frame;
            size = frame + radius;
        }
        Put(m_ordered, center + p[i], z, c, {local.x, local.y, size.x, size.y}, {radius, ring});
    }
    Extend(Shader::Round, 0, 6);
}

void UiBatch::Corner(glm::vec2 center, glm::vec2 sign, glm::vec2 e, float k, glm::vec2 half, float rad, float ring,
                     float inside, glm::vec4 c, bool opaque) {
    const glm::vec2 a = sign * e, b = sign * (e - k);  // the square's outer and inner corners
    // Where the corner's arc is centred on the square's inner corner, a square round that centre
    // lies wholly inside the shape (or wholly in an outline's hole): only the L round it needs the
    // rounded distance.
    const float t = rad + 1.0f == k ? (rad - std::max(ring, 0.0f) - 1.0f) * 0.70710678f : 0.0f;
    if (t < 2.0f) {
        RoundQuad(center, glm::min(a, b), glm::max(a, b), half, rad, ring, c, true);
        return;
    }
    const glm::vec2 m = b + sign * t;
    if (ring <= 0) {
        const float d[4] = {inside, inside, inside, inside};
        FlatQuad(center, glm::min(b, m), glm::max(b, m), d, 0, c, opaque);
    }
    RoundQuad(center, glm::min(a, glm::vec2(m.x, b.y)), glm::max(a, glm::vec2(m.x, b.y)), half, rad, ring, c, true);
    RoundQuad(center, glm::min(glm::vec2(m.x, a.y), glm::vec2(b.x, m.y)), glm::max(glm::vec2(m.x, a.y), glm::vec2(b.x, m.y)),
              half, rad, ring, c, true);
}

void UiBatch::FlatQuadAround(glm::vec2 center, glm::vec2 lo, glm::vec2 hi, float inside, glm::vec4 c, bool opaque,
                             glm::vec2 holeLo, glm::vec2 holeHi) {
    const float d[4] = {inside, inside, inside, inside};
    const glm::vec2 a = glm::max(lo, holeLo), b = glm::min(hi, holeHi);
    if (a.x >= b.x || a.y >= b.y) {  // the hole misses it
        FlatQuad(center, lo, hi, d, 0, c, opaque);
        return;
    }
    FlatQuad(center, lo, {hi.x, a.y}, d, 0, c, opaque);    // above the hole
    FlatQuad(center, {lo.x, b.y}, hi, d, 0, c, opaque);    // below it
    FlatQuad(center, {lo.x, a.y}, {a.x, b.y}, d, 0, c, opaque);  // left of it
    FlatQuad(center, {b.x, a.y}, {hi.x, b.y}, d, 0, c, opaque);  // right of it
}

UiRect UiBatch::SolidPart(const UiRect& r, float radius) {
    // The same pieces RoundRect cuts: the interior cross's middle, inside the soft strips and the
    // corner squares.
    const glm::vec2 half{r.w * 0.5f, r.h * 0.5f};
    const glm::vec2 e = half + 1.0f;
    const float rad = std::max(0.0f, std::min(radius, std::min(half.x, half.y)));
    const float s = 2.0f;
    const float k = std::max(rad + 1.0f, s);
    if (k > e.x || k > e.y) return {};
    const glm::vec2 c = r.center();
    return {c.x - e.x + k, c.y - e.y + s, 2.0f * (e.x - k), 2.0f * (e.y - s)};
}

void UiBatch::RoundRect(const UiRect& r, float radius, glm::vec4 c, float ring, const UiRect& covered) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    NextLayer();
    // One pixel of slack round the shape for its soft edge.
    const glm::vec2 half{r.w * 0.5f, r.h * 0.5f};
    const glm::vec2 center = r.center();
    const glm::vec2 e = half + 1.0f;
    const float rad = std::max(0.0f, std::min(radius, std::min(half.x, half.y)));
    // s: the depth of the straight edges' soft strips from the outer bound (the whole outline for a
    // ring); k: the side of the corner squares.
    const float s = ring > 0 ? ring + 2.0f : 2.0f;
    const float k = std::max(rad + 1.0f, s);
    if (k > e.x || k > e.y) {
        RoundQuad(center, -e, e, half, rad, ring, c, false);
        return;
    }
    const float out = 1.0f, in = 1.0f - s;
    const bool opaque = m_layered && c.a >= 1.0f && ring <= 0;
    for (const glm::vec2 sign : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        Corner(center, sign, e, k, half, rad, ring, in, c, opaque);
    FlatQuad(center, {-e.x + k, -e.y}, {e.x - k, -e.y + s}, {out, out, in, in}, ring, c, false);
    FlatQuad(center, {-e.x + k, e.y - s}, {e.x - k, e.y}, {in, in, out, out}, ring, c, false);
    FlatQuad(center, {-e.x, -e.y + k}, {-e.x + s, e.y - k}, {out, in, in, out}, ring, c, false);
    FlatQuad(center, {e.x - s, -e.y + k}, {e.x, e.y - k}, {in, out, out, in}, ring, c, false);
    if (ring > 0) return;  // an outline's middle is empty
    // The interior, a cross between the corners, fully covered; none of it where a later opaque
    // shape covers it anyway.
    glm::vec2 holeLo(0), holeHi(0);
    if (covered.w > 0 && covered.h > 0) {
        holeLo = glm::vec2(covered.x, covered.y) - center;
        holeHi = holeLo + glm::vec2(covered.w, covered.h);
    }
    FlatQuadAround(center, {-e.x + k, -e.y + s}, {e.x - k, e.y - s}, in, c, opaque, holeLo, holeHi);
    FlatQuadAround(center, {-e.x + s, -e.y + k}, {-e.x + k, e.y - k}, in, c, opaque, holeLo, holeHi);
    FlatQuadAround(center, {e.x - k, -e.y + k}, {e.x - s, e.y - k}, in, c, opaque, holeLo, holeHi);
}

void UiBatch::Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 c) {
    if (c.a <= 0) return;
    const glm::vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-3f) {
        const float r = width * 0.5f;
        RoundRect({a.x - r, a.y - r, 2 * r, 2 * r}, r, c);
        return;
    }
    NextLayer();
    const glm::vec2 along = d / len, across{-along.y, along.x};
    const glm::vec2 half{len * 0.5f + width * 0.5f, width * 0.5f};
    const glm::vec2 ext = half + 1.0f;
    const glm::vec2 mid = (a + b) * 0.5f;
    const glm::vec2 corners[4] = {{-ext.x, -ext.y}, {ext.x, -ext.y}, {ext.x, ext.y}, {-ext.x, ext.y}};
    const float z = Depth();
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const glm::vec2 l = corners[i];
        Put(m_ordered, mid + along * l.x + across * l.y, z, c, {l.x, l.y, half.x, half.y}, {width * 0.5f, 0});
    }
    Extend(Shader::Round, 0, 6);
}

void UiBatch::Glyph(const FontAtlas::Quad& q, unsigned atlas, glm::vec4 c, float o) {
    const float v[6][4] = {{q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y0, q.s1, q.t0}, {q.x1, q.y1, q.s1, q.t1},
                           {q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y1, q.s0, q.t1}};
    const float z = Depth();
    for (const auto& p : v) Put(m_ordered, {p[0] + o, p[1] + o}, z, c, {p[2], p[3], 0, 0}, {0, 0});
    Extend(Shader::Glyph, atlas, 6);
}

void UiBatch::Picture(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], unsigned texture) {
    NextLayer();
    const float z = Depth();
    for (int i : {0, 1, 2, 0, 2, 3}) Put(m_ordered, corners[i], z, glm::vec4(1), {uvs[i].x, uvs[i].y, 0, 0}, {0, 0});
    Extend(Shader::Picture, texture, 6);
}

void UiBatch::Flush(glm::ivec2 viewport) {
    if (m_opaque.empty() && m_ordered.empty()) return;
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_CULL_FACE);
    const glm::vec2 size(viewport);
    int bound = -1;
    auto use = [&](Shader shader) {
        const int i = static_cast<int>(shader);
        if (bound == i) return;
        bound = i;
        m_programs[i].Use();
        glUniform2f(m_viewportAt[i], size.x, size.y);
    };
    if (!m_opaque.empty()) {
        // Nearest first, so what a later panel covers is never shaded.
        m_opaqueNearFirst.clear();
        const size_t quad = 6 * kStride;
        for (size_t at = m_opaque.size(); at >= quad; at -= quad)
            m_opaqueNearFirst.insert(m_opaqueNearFirst.end(), m_opaque.begin() + static_cast<std::ptrdiff_t>(at - quad),
                                     m_opaque.begin() + static_cast<std::ptrdiff_t>(at));
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        use(Shader::Flat);
        m_opaqueStream.Upload(m_opaqueNearFirst);
        m_opaqueStream.DrawTriangles(0, m_opaqueNearFirst.size() / kStride);
    }
    if (!m_ordered.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (m_layered) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        m_orderedStream.Upload(m_ordered);
        glActiveTexture(GL_TEXTURE0);
        unsigned texture = 0;
        for (const Run& run : m_runs) {
            use(run.shader);
            if (run.texture != 0 && run.texture != texture) {
                texture = run.texture;
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            m_orderedStream.DrawTriangles(run.first, run.count);
        }
    }
    VertexStream::Unbind();
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_opaque.clear();
    m_ordered.clear();
    m_runs.clear();
}

void UiBatch::Finish(glm::ivec2 viewport) {
    Flush(viewport);
    m_layered = false;
}

}  // namespace engine
