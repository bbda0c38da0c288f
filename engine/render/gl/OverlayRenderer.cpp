/*
 * Builds all overlay geometry on the CPU each frame as one list of floats and draws it in three
 * ranges with one shader. Draw appends ribbons, then beacons and particles, then arrows, and
 * remembers where each group ends. It uploads the list once and calls Flush for each range under
 * that group's blend and depth state. The kind number in every vertex selects the fragment
 * shader's branch, so the shapes share one program. Init must succeed before the first Draw.
 */
#include "engine/render/gl/OverlayRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/CameraView.h"

namespace engine {

namespace {

// The kind is equal at all three corners of a triangle, so interpolation leaves it unchanged and
// the fragment shader can tell kinds apart with thresholds halfway between them.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_kind;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out float v_kind;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_kind = a_kind;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// kind 0: ribbon (u metres along, v -1..1 across) with chevrons flowing towards the goal;
// 1: beacon ring (uv -1..1 over its square); 2: beam (u 0 at the ground .. 1 at the top, v across);
// 3: arrow, solid; 4: particle (uv -1..1 over its square).
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in float v_kind;
uniform float u_time;
out vec4 o_color;
void main() {
    float a = v_color.a;
    vec3 rgb = v_color.rgb;
    if (v_kind < 0.5) {
        float chevron = fract(v_uv.x * 0.25 - abs(v_uv.y) * 0.3 - u_time * 0.9);
        float edge = 1.0 - smoothstep(0.75, 1.0, abs(v_uv.y));
        a *= (0.45 + 0.55 * step(chevron, 0.45)) * edge;
        rgb = mix(rgb, vec3(1.0), step(chevron, 0.45) * 0.35);
    } else if (v_kind < 1.5) {
        float r = length(v_uv);
        float pulse = 0.75 + 0.25 * sin(u_time * 4.0);
        a *= (1.0 - smoothstep(0.0, 0.12, abs(r - 0.88))) * pulse + 0.18 * (1.0 - smoothstep(0.0, 0.9, r));
    } else if (v_kind < 2.5) {
        a *= (1.0 - v_uv.x) * (1.0 - v_uv.y * v_uv.y) * 0.6;
    } else if (v_kind > 3.5) {
        a *= 1.0 - smoothstep(0.3, 1.0, length(v_uv));
    }
    if (a <= 0.003) discard;
    o_color = vec4(rgb, a);
}
)";

}  // namespace

bool OverlayRenderer::Init(std::string& error) {
    if (!m_program.Build(kVertex, kFragment, error)) return false;
    // Floats per attribute, in the order of the shader's locations 0 to 3 and of the values Vertex
    // appends: ten in all. The three places have to change together.
    m_stream.Init({3, 2, 4, 1});
    return true;
}

void OverlayRenderer::Vertex(glm::vec3 p, float u, float v, glm::vec4 c, float kind) {
    m_vertices.insert(m_vertices.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, kind});
}

void OverlayRenderer::Ribbon(const RenderRibbon& r) {
    if (r.points.size() < 2) return;
    const float half = r.width * 0.5f;
    // Distance to the goal along the ribbon, so the chevrons flow towards it.
    float along = 0;
    for (size_t i = 1; i < r.points.size(); ++i) along += glm::length(r.points[i] - r.points[i - 1]);
    // Every segment is its own quad with its own sideways direction, so neighbouring quads are not
    // joined at a bend. On level ground, segments of 10 and 5 give u running from 15 to 5 and then
    // to 0.
    for (size_t i = 1; i < r.points.size(); ++i) {
        glm::vec3 a = r.points[i - 1], b = r.points[i];
        glm::vec3 d = b - a;
        d.y = 0;
        const float len = glm::length(d);
        // Repeated points and purely vertical steps have no horizontal direction; normalising one
        // would put NaN into the vertices.
        if (len < 1e-3f) continue;
        // The direction turned a quarter about the vertical, so the ribbon stays level across its
        // width even on a slope.
        const glm::vec3 side = glm::normalize(glm::vec3(-d.z, 0, d.x)) * half;
        // Just above the road, so it is not lost in it.
        a.y += 0.12f;
        b.y += 0.12f;
        const float ua = along, ub = along - len;
        Vertex(a - side, ua, -1, r.color, 0);
        Vertex(a + side, ua, 1, r.color, 0);
        Vertex(b + side, ub, 1, r.color, 0);
        Vertex(a - side, ua, -1, r.color, 0);
        Vertex(b + side, ub, 1, r.color, 0);
        Vertex(b - side, ub, -1, r.color, 0);
        along = ub;
    }
}

void OverlayRenderer::Beacon(const RenderBeacon& b, const RenderCamera& camera) {
    const float s = b.radius;
    const glm::vec3 c = b.center + glm::vec3(0, 0.15f, 0);
    const glm::vec3 corners[4] = {c + glm::vec3(-s, 0, -s), c + glm::vec3(s, 0, -s), c + glm::vec3(s, 0, s),
                                  c + glm::vec3(-s, 0, s)};
    const glm::vec2 uv[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(corners[i], uv[i].x, uv[i].y, b.color, 1);
    // The beam turns to face the camera about the vertical.
    glm::vec3 toCam = camera.position - b.center;
    toCam.y = 0;
    // Horizontal and at right angles to the direction to the camera: a camera towards +z gives (s,
    // 0, 0). With the camera straight above or below there is no such direction, and the x axis is
    // used.
    const glm::vec3 right = glm::length(toCam) > 1e-3f ? glm::normalize(glm::vec3(toCam.z, 0, -toCam.x)) * s
                                                       : glm::vec3(s, 0, 0);
    const glm::vec3 up{0, b.height, 0};
    const glm::vec3 q[4] = {c - right, c + right, c + right + up, c - right + up};
    // Here u is the height, 0 at the foot and 1 at the top, which the shader uses to fade the beam
    // out upwards.
    const glm::vec2 quv[4] = {{0, -1}, {0, 1}, {1, 1}, {1, -1}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(q[i], quv[i].x, quv[i].y, b.color, 2);
}

void OverlayRenderer::Arrow(const RenderArrow& a) {
    glm::vec3 f = a.direction;
    f.y = 0;
    // Without a horizontal direction there is nowhere to point, so nothing is drawn.
    if (glm::length(f) < 1e-4f) return;
    f = glm::normalize(f) * a.length;
    // `f` is now as long as the arrow's length and `side` half that, so the factors below scale
    // with it. For length 2 the tip lies 1.2 ahead of the position and the tail 0.9 behind; the
    // head is 1.9 wide and the shaft 0.84.
    const glm::vec3 side{-f.z * 0.5f, 0, f.x * 0.5f};
    const glm::vec3 p = a.position;
    // A flat arrow seen from above and behind, with a darker underside edge for depth.
    const glm::vec3 tip = p + f * 0.6f, neckL = p + f * 0.05f - side * 0.95f, neckR = p + f * 0.05f + side * 0.95f;
    const glm::vec3 shaftL0 = p + f * 0.05f - side * 0.42f, shaftR0 = p + f * 0.05f + side * 0.42f;
    const glm::vec3 shaftL1 = p - f * 0.45f - side * 0.42f, shaftR1 = p - f * 0.45f + side * 0.42f;
    const glm::vec3 drop{0, -0.25f, 0};
    const glm::vec4 dark{a.color.r * 0.55f, a.color.g * 0.45f, a.color.b * 0.3f, a.color.a};
    // The lowered dark copy has to come first: arrows are drawn without a depth test, so whatever
    // is appended later covers it.
    for (const glm::vec3& o : {drop, glm::vec3(0)}) {
        const glm::vec4 c = o.y < 0 ? dark : a.color;
        Vertex(tip + o, 0, 0, c, 3);
        Vertex(neckL + o, 0, 0, c, 3);
        Vertex(neckR + o, 0, 0, c, 3);
        Vertex(shaftL0 + o, 0, 0, c, 3);
        Vertex(shaftR0 + o, 0, 0, c, 3);
        Vertex(shaftR1 + o, 0, 0, c, 3);
        Vertex(shaftL0 + o, 0, 0, c, 3);
        Vertex(shaftR1 + o, 0, 0, c, 3);
        Vertex(shaftL1 + o, 0, 0, c, 3);
    }
}

void OverlayRenderer::Particle(const RenderParticle& p, const RenderCamera& camera) {
    glm::vec3 view = glm::normalize(camera.target - camera.position);
    glm::vec3 right = glm::normalize(glm::cross(view, glm::vec3(0, 1, 0)));
    // Looking straight up or down makes the cross product zero and its normalised form NaN; the x
    // axis then serves as right.
    if (!std::isfinite(right.x)) right = {1, 0, 0};
    const glm::vec3 up = glm::cross(right, view);
    const float h = p.size * 0.5f;
    const glm::vec3 q[4] = {p.position - right * h - up * h, p.position + right * h - up * h,
                            p.position + right * h + up * h, p.position - right * h + up * h};
    const glm::vec2 uv[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(q[i], uv[i].x, uv[i].y, p.color, 4);
}

// `from` and `to` are positions in m_vertices counted in floats, so they are divided by the stride
// to get vertices. One ribbon segment is 6 vertices, or 60 floats.
void OverlayRenderer::Flush(size_t from, size_t to) {
    if (to <= from) return;
    m_stream.DrawTriangles(from / m_stream.stride(), (to - from) / m_stream.stride());
}

void OverlayRenderer::Draw(const RenderOverlays& o, const RenderCamera& cam, glm::ivec2 viewport) {
    if (o.ribbons.empty() && o.beacons.empty() && o.arrows.empty() && o.particles.empty()) return;
    m_vertices.clear();
    // The order of these loops defines the ranges below. A shape appended in the wrong group would
    // be drawn with that group's blending and depth test.
    for (const auto& r : o.ribbons) Ribbon(r);
    const size_t ribbons = m_vertices.size();
    for (const auto& b : o.beacons) Beacon(b, cam);
    for (const auto& p : o.particles) Particle(p, cam);
    const size_t glows = m_vertices.size();
    for (const auto& a : o.arrows) Arrow(a);
    const size_t arrows = m_vertices.size();

    // The world's own projection, so the guidance stands where the world is drawn and its depth test
    // agrees with the world's depth.
    const glm::mat4 viewProj = CameraView::Of(cam, viewport).viewProjection;
    glViewport(0, 0, viewport.x, viewport.y);
    m_program.Use();
    glUniformMatrix4fv(m_program.Uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1f(m_program.Uniform("u_time"), o.time);
    m_stream.Upload(m_vertices);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The overlays are tested against the world's depth but leave none of their own, so
    // translucent shapes do not cut holes in each other.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Flush(0, ribbons);
    // Additive blending gives the same sum in any order, so beacons and particles need no sorting.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    Flush(ribbons, glows);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Flush(glows, arrows);
    // Depth writes must be back on, because glClear obeys the mask and would otherwise leave the
    // old depth in place. Blending stays enabled, and the depth test and culling disabled, so a
    // following pass sets what it needs.
    glDepthMask(GL_TRUE);
    VertexStream::Unbind();
}

}  // namespace engine
