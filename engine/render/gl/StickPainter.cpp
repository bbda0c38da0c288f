/*
 * Paints joysticks as textured-looking discs computed in the fragment shader, with no image behind
 * them. Draw turns the sticks into quads through Disc, gathers them in one vertex list and sends
 * that as a single draw call, so the order of the Disc calls is the stacking order.
 */
#include "engine/render/gl/StickPainter.h"

#include <GLES3/gl3.h>

namespace engine {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in float a_inner;
layout(location = 3) in vec4 a_color;
uniform vec2 u_viewport;
out vec2 v_uv;
out float v_inner;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_inner = a_inner;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_pos.y / u_viewport.y * 2.0, 0.0, 1.0);
}
)";

// A disc (inner 0) or a ring (inner: where it starts, as a share of the radius), with soft edges.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in float v_inner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float d = length(v_uv);
    float w = fwidth(d) * 1.5;
    float outer = 1.0 - smoothstep(1.0 - w, 1.0, d);
    float inner = v_inner > 0.0 ? smoothstep(v_inner - w, v_inner, d) : 1.0;
    float a = v_color.a * outer * inner;
    if (a <= 0.0) discard;
    o_color = vec4(v_color.rgb, a);
}
)";

}  // namespace

bool StickPainter::Init(std::string& error) {
    if (!m_program.Build(kVertex, kFragment, error)) return false;
    // Nine floats a vertex, in the order Disc appends them and at the shader's locations 0 to 3.
    m_stream.Init({2, 2, 1, 4});
    return true;
}

void StickPainter::Disc(glm::vec2 c, float radius, float inner, float r, float g, float b, float a) {
    const float x0 = c.x - radius, x1 = c.x + radius, y0 = c.y - radius, y1 = c.y + radius;
    // Two triangles whose second pair of values runs from -1 to 1, so the shader's distance from
    // the middle is 1 at the radius. With radius 100 and inner 0.93 the ring covers about 93 to
    // 100 pixels.
    const float quad[6][4] = {{x0, y0, -1, -1}, {x1, y0, 1, -1}, {x1, y1, 1, 1},
                              {x0, y0, -1, -1}, {x1, y1, 1, 1},  {x0, y1, -1, 1}};
    for (const auto& v : quad)
        m_vertices.insert(m_vertices.end(), {v[0], v[1], v[2], v[3], inner, r, g, b, a});
}

void StickPainter::Draw(const std::vector<StickDrawing>& sticks, glm::ivec2 viewport) {
    // With no sticks the GL state is left as it was; otherwise blending stays on and the depth
    // test off afterwards. The GL viewport isn't set here, so it must already match `viewport`.
    if (sticks.empty()) return;
    m_vertices.clear();
    for (const StickDrawing& s : sticks) {
        Disc(s.centre, s.ringRadius, 0.0f, 0.05f, 0.07f, 0.1f, 0.35f);                // the pad
        Disc(s.centre, s.ringRadius, 0.93f, 1.0f, 1.0f, 1.0f, 0.7f);                  // its ring
        Disc(s.knob, s.knobRadius * 1.08f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f);            // the knob's shadow
        Disc(s.knob, s.knobRadius, 0.0f, 0.96f, 0.58f, 0.1f, s.held ? 1.0f : 0.85f);  // the knob
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_program.Use();
    glUniform2f(m_program.Uniform("u_viewport"), static_cast<float>(viewport.x),
                static_cast<float>(viewport.y));
    m_stream.Upload(m_vertices);
    m_stream.DrawTriangles(0, m_vertices.size() / m_stream.stride());
    VertexStream::Unbind();
}

}  // namespace engine
