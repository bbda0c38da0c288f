#include "engine/render/gl/UiPainter.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRun.h"

namespace engine {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_pos.y / u_viewport.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_font;
uniform int u_picture;  // 1: u_font holds a picture's RGBA texture
out vec4 o_color;
void main() {
    if (u_picture == 1) {
        o_color = texture(u_font, v_uv) * v_color;
        return;
    }
    float coverage = v_uv.x < 0.0 ? 1.0 : texture(u_font, v_uv).r;
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

constexpr glm::vec4 kBackdrop{0.06f, 0.08f, 0.12f, 0.78f};
constexpr glm::vec4 kBackdropEdge{1.0f, 1.0f, 1.0f, 0.18f};
constexpr glm::vec4 kButton{0.96f, 0.58f, 0.10f, 1.0f};
constexpr glm::vec4 kButtonEdge{0.55f, 0.28f, 0.02f, 1.0f};
constexpr glm::vec4 kButtonOff{0.45f, 0.45f, 0.47f, 0.9f};
constexpr glm::vec4 kGaugeBack{0.1f, 0.1f, 0.1f, 0.75f};
constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kUnlabelled{1.0f, 1.0f, 1.0f, 0.75f};

glm::vec4 SpriteTint(const std::string& sprite) {
    size_t hash = 2166136261u;
    for (char c : sprite) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const float h = static_cast<float>(hash % 360) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    glm::vec3 rgb = h < 1   ? glm::vec3(1, x, 0)
                    : h < 2 ? glm::vec3(x, 1, 0)
                    : h < 3 ? glm::vec3(0, 1, x)
                    : h < 4 ? glm::vec3(0, x, 1)
                    : h < 5 ? glm::vec3(x, 0, 1)
                            : glm::vec3(1, 0, x);
    // Muted towards slate, so a stand-in for a missing picture does not shout.
    return {glm::mix(glm::vec3(0.16f, 0.2f, 0.26f), rgb, 0.3f), 1.0f};
}

/// Whether a button shows anything of its own: a label or a picture on it or an active child.
bool HasShownContent(const GameObject& button) {
    if (button.GetComponent<Text>() != nullptr || button.GetComponent<Image>() != nullptr) return true;
    for (size_t i = 0; i < button.childCount(); ++i) {
        const GameObject* child = button.GetChild(i);
        if (child != nullptr && child->activeInHierarchy() &&
            (child->GetComponentInChildren<Text>() != nullptr ||
             child->GetComponentInChildren<Image>() != nullptr))
            return true;
    }
    return false;
}

}  // namespace

UiPainter::~UiPainter() {
    for (auto& [key, t] : m_pictures) glDeleteTextures(1, &t.texture);
    if (m_vbo != 0) glDeleteBuffers(1, &m_vbo);
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
}

bool UiPainter::Init(const std::string& fontFile, std::string& error) {
    if (!m_program.Build(kVertex, kFragment, error)) return false;
    if (!m_font.Load(fontFile, error)) return false;
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void UiPainter::Rect(float x, float y, float w, float h, glm::vec4 c) {
    const float v[6][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
    for (const auto& p : v)
        m_vertices.insert(m_vertices.end(), {p[0], p[1], -1.0f, -1.0f, c.r, c.g, c.b, c.a});
}

void UiPainter::Frame(float x, float y, float w, float h, float t, glm::vec4 c) {
    Rect(x, y, w, t, c);
    Rect(x, y + h - t, w, t, c);
    Rect(x, y + t, t, h - 2 * t, c);
    Rect(x + w - t, y + t, t, h - 2 * t, c);
}

void UiPainter::Label(const UiElement& e, const CanvasLayout& layout) {
    const GameObject* g = e.object.Get();
    const Text* text = g != nullptr ? g->GetComponent<Text>() : nullptr;
    if (text == nullptr || !text->enabled() || text->text.empty()) return;
    Label(e, layout, text->text, static_cast<float>(text->fontSize), kTextColor);
}

void UiPainter::Label(const UiElement& e, const CanvasLayout& layout, const std::string& label, float size,
                      glm::vec4 color) {
    const float scale = layout.scale();
    // The rect was sized to the measured text: a hair of slack keeps rounding from breaking a line.
    const float wrap =
        std::min(e.wrapWidth > 0 ? e.wrapWidth : e.rect.w / scale, e.rect.w / scale) * 1.001f + 0.5f;
    const auto lines = WrapRuns(SplitColorRuns(label, color), size, wrap, layout.measure());
    const float px = size * scale;
    const float lineHeight = px * 1.25f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float baseline =
        e.rect.y + (e.rect.h - blockHeight) * 0.5f + (lineHeight - px) * 0.5f + px * m_font.ascent() * 0.92f;
    const float shadow = std::max(1.0f, px * 0.06f);
    for (const auto& line : lines) {
        float width = 0;
        for (const TextRun& run : line) width += m_font.Measure(run.text, px);
        float x = e.rect.x + (e.rect.w - width) * 0.5f;
        for (const TextRun& run : line) {
            if (run.color.a <= 0.0f) {  // hidden, but holding its place
                x += m_font.Measure(run.text, px);
                continue;
            }
            m_quads.clear();
            m_font.Layout(run.text, px, x, baseline, m_quads);
            for (int pass = 0; pass < 2; ++pass) {
                const float o = pass == 0 ? shadow : 0.0f;
                const glm::vec4 c = pass == 0 ? glm::vec4(0, 0, 0, 0.55f * run.color.a) : run.color;
                for (const FontAtlas::Quad& q : m_quads) {
                    const float v[6][4] = {{q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y0, q.s1, q.t0},
                                           {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y0, q.s0, q.t0},
                                           {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y1, q.s0, q.t1}};
                    for (const auto& p : v)
                        m_vertices.insert(m_vertices.end(),
                                          {p[0] + o, p[1] + o, p[2], p[3], c.r, c.g, c.b, c.a});
                }
            }
            x += m_font.Measure(run.text, px);
        }
        baseline += lineHeight;
    }
}

void UiPainter::Draw(const CanvasLayout& layout, glm::ivec2 viewport) {
    m_vertices.clear();
    // Textures of pictures no widget holds any more go.
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = m_pictures.erase(it);
        } else {
            ++it;
        }
    }
    const float edge = std::max(1.0f, 2.0f * layout.scale());
    for (const UiElement& e : layout.elements()) {
        const GameObject* g = e.object.Get();
        if (g == nullptr) continue;
        const UiRect& r = e.rect;
        if (e.backdrop) {
            Rect(r.x, r.y, r.w, r.h, kBackdrop);
            Frame(r.x, r.y, r.w, r.h, edge, kBackdropEdge);
            continue;
        }
        if (const Button* b = g->GetComponent<Button>(); b != nullptr && b->enabled()) {
            const bool on = b->interactable;
            Rect(r.x, r.y, r.w, r.h, on ? kButton : kButtonOff);
            // A lighter top half gives the button some relief.
            Rect(r.x, r.y, r.w, r.h * 0.45f, glm::vec4(1, 1, 1, on ? 0.14f : 0.06f));
            Frame(r.x, r.y, r.w, r.h, edge, on ? kButtonEdge : glm::vec4(0.2f, 0.2f, 0.2f, 0.9f));
            // A button the scene gave no label is still told apart, by its object's name.
            if (!HasShownContent(*g)) Label(e, layout, g->name(), 24.0f, kUnlabelled);
        } else if (const Image* image = g->GetComponent<Image>(); image != nullptr && image->enabled()) {
            const float fill = image->fillAmount();
            if (image->picture) {
                DrawPicture(image->picture, r, viewport);
            } else if (image->sprite.empty()) {
                // A gauge: dark track, bar from green (full) through amber to red (empty).
                Rect(r.x, r.y, r.w, r.h, kGaugeBack);
                const glm::vec4 bar = fill > 0.5f ? glm::vec4(0.2f + (1 - fill) * 1.4f, 0.8f, 0.2f, 1)
                                                  : glm::vec4(0.9f, 0.2f + fill * 1.2f, 0.15f, 1);
                Rect(r.x + edge, r.y + edge, (r.w - 2 * edge) * fill, r.h - 2 * edge, bar);
            } else if (g->parent() != nullptr && g->parent()->GetComponent<Button>() != nullptr) {
                // An overlay on a button (a lock): a veil over the button, named by its picture.
                Rect(r.x, r.y, r.w * fill, r.h, glm::vec4(0.05f, 0.05f, 0.08f, 0.6f));
                Label(e, layout, image->sprite, 22.0f, kUnlabelled);
            } else {
                // The game ships no pictures yet: a tile in a colour of the picture's own, and on
                // a picture-sized tile (not an icon) the picture's name.
                // An image given a tint of its own (a calendar row's state) shows in that colour.
                const bool tinted = image->color != glm::vec4(1.0f);
                Rect(r.x, r.y, r.w * fill, r.h, tinted ? image->color : SpriteTint(image->sprite));
                Frame(r.x, r.y, r.w, r.h, edge, glm::vec4(0, 0, 0, 0.5f));
                const float scale = layout.scale();
                if (r.w > 200 * scale && r.h > 80 * scale &&
                    r.w * r.h < 0.5f * static_cast<float>(viewport.x * viewport.y))
                    Label(e, layout, image->sprite, 28.0f, kUnlabelled);
            }
        }
        Label(e, layout);
    }
    Flush(viewport);
}

void UiPainter::DrawPicture(const std::shared_ptr<const Picture>& picture, const UiRect& r,
                            glm::ivec2 viewport) {
    const Picture& p = *picture;
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width) * p.height * 4) return;
    auto it = m_pictures.find(picture.get());
    if (it == m_pictures.end() || it->second.picture.lock() != picture) {
        if (it != m_pictures.end()) glDeleteTextures(1, &it->second.texture);
        unsigned texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     p.rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        it = m_pictures.insert_or_assign(picture.get(), PictureTexture{picture, texture}).first;
    }
    // The picture's rectangle, as large as fits the widget with its own proportions, centred.
    const float rw = static_cast<float>(std::max(1, p.rectWidth)),
                rh = static_cast<float>(std::max(1, p.rectHeight));
    const float k = std::min(r.w / rw, r.h / rh);
    const float w = rw * k, h = rh * k, x = r.x + (r.w - w) * 0.5f, y = r.y + (r.h - h) * 0.5f;
    const float s0 = static_cast<float>(p.rectX) / static_cast<float>(p.width);
    const float t0 = static_cast<float>(p.rectY) / static_cast<float>(p.height);
    const float s1 = s0 + rw / static_cast<float>(p.width), t1 = t0 + rh / static_cast<float>(p.height);
    Flush(viewport);  // what lies under the picture first
    m_vertices.clear();
    const float v[6][4] = {{x, y, s0, t0}, {x + w, y, s1, t0},     {x + w, y + h, s1, t1},
                           {x, y, s0, t0}, {x + w, y + h, s1, t1}, {x, y + h, s0, t1}};
    for (const auto& q : v) m_vertices.insert(m_vertices.end(), {q[0], q[1], q[2], q[3], 1, 1, 1, 1});
    Flush(viewport, it->second.texture);
    m_vertices.clear();
}

void UiPainter::Flush(glm::ivec2 viewport, unsigned picture) {
    if (m_vertices.empty()) return;
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_program.Use();
    glUniform2f(m_program.Uniform("u_viewport"), static_cast<float>(viewport.x),
                static_cast<float>(viewport.y));
    glUniform1i(m_program.Uniform("u_font"), 0);
    glUniform1i(m_program.Uniform("u_picture"), picture != 0 ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture != 0 ? picture : m_font.texture());
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)),
                 m_vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size() / 8));
    glBindVertexArray(0);
}

}  // namespace engine
