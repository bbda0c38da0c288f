#include "engine/render/gl/UiPainter.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRun.h"
#include "engine/render/gl/IconNames.h"
#include "engine/platform/AssetFolder.h"

namespace engine {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_shape;
layout(location = 3) in vec2 a_round;
layout(location = 4) in vec4 a_color;
layout(location = 5) in float a_kind;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_shape;
out vec2 v_round;
out vec4 v_color;
out float v_kind;
void main() {
    v_uv = a_uv;
    v_shape = a_shape;
    v_round = a_round;
    v_color = a_color;
    v_kind = a_kind;
    gl_Position = vec4(a_pos.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_pos.y / u_viewport.y * 2.0, 0.0, 1.0);
}
)";

// kind 0: a rounded rect by its signed distance (local point, half size, corner radius, ring width);
// 1: a glyph of the text font; 2: a glyph of the icon font.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_shape;
in vec2 v_round;
in vec4 v_color;
in float v_kind;
uniform sampler2D u_font;
uniform sampler2D u_icons;
uniform sampler2D u_picture;
out vec4 o_color;
void main() {
    float coverage;
    if (v_kind < 0.5) {
        vec2 q = abs(v_shape.xy) - v_shape.zw + v_round.x;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_round.x;
        if (v_round.y > 0.0) d = abs(d + v_round.y * 0.5) - v_round.y * 0.5;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (v_kind < 1.5) {
        coverage = texture(u_font, v_uv).r;
    } else if (v_kind < 2.5) {
        coverage = texture(u_icons, v_uv).r;
    } else {
        vec4 p = texture(u_picture, v_uv);
        o_color = vec4(p.rgb * v_color.rgb, p.a * v_color.a);
        return;
    }
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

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
    for (auto& [name, p] : m_pictures)
        if (p.texture != 0) glDeleteTextures(1, &p.texture);
    for (auto& [key, t] : m_downloads) glDeleteTextures(1, &t.texture);
}

bool UiPainter::Init(const std::string& fontFile, const std::string& iconFile, std::string& error) {
    return Init(FontAtlas::Bake(fontFile), BakeIcons(iconFile), error);
}

FontAtlas::Baked UiPainter::BakeIcons(const std::string& iconFile) {
    return FontAtlas::Bake(iconFile, IconCodepoints());
}

bool UiPainter::Init(FontAtlas::Baked text, FontAtlas::Baked icons, std::string& error) {
    if (!m_program.Build(kVertex, kFragment, error)) return false;
    if (!m_font.Upload(std::move(text), error)) return false;
    if (!m_icons.Upload(std::move(icons), error)) return false;
    m_pictureFolder = AssetFolder::Resolve("ui");
    m_stream.Init({2, 2, 4, 2, 4, 1});
    return true;
}

void UiPainter::Vertex(glm::vec2 p, glm::vec2 uv, glm::vec2 local, glm::vec2 half, float radius, float ring,
                       glm::vec4 c, float kind) {
    m_vertices.insert(m_vertices.end(), {p.x, p.y, uv.x, uv.y, local.x, local.y, half.x, half.y, radius, ring,
                                         c.r, c.g, c.b, c.a, kind});
}

void UiPainter::RoundRect(const UiRect& r, float radius, glm::vec4 c, float ring) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    // One pixel of slack round the shape for its soft edge.
    const glm::vec2 half{r.w * 0.5f, r.h * 0.5f};
    const glm::vec2 center = r.center();
    const glm::vec2 ext = half + 1.0f;
    const float rad = std::min(radius, std::min(half.x, half.y));
    const glm::vec2 corners[4] = {{-ext.x, -ext.y}, {ext.x, -ext.y}, {ext.x, ext.y}, {-ext.x, ext.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        Vertex(center + corners[i], {0, 0}, corners[i], half, rad, ring, c, 0);
}

void UiPainter::Circle(glm::vec2 center, float radius, glm::vec4 c, float ring) {
    RoundRect({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, radius, c, ring);
}

void UiPainter::Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 c) {
    const glm::vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-3f) {
        Circle(a, width * 0.5f, c);
        return;
    }
    const glm::vec2 along = d / len, across{-along.y, along.x};
    const glm::vec2 half{len * 0.5f + width * 0.5f, width * 0.5f};
    const glm::vec2 ext = half + 1.0f;
    const glm::vec2 mid = (a + b) * 0.5f;
    const glm::vec2 corners[4] = {{-ext.x, -ext.y}, {ext.x, -ext.y}, {ext.x, ext.y}, {-ext.x, ext.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const glm::vec2 l = corners[i];
        Vertex(mid + along * l.x + across * l.y, {0, 0}, l, half, width * 0.5f, 0, c, 0);
    }
}

void UiPainter::Glyph(const FontAtlas::Quad& q, glm::vec4 c, float kind, float o) {
    const float v[6][4] = {{q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y0, q.s1, q.t0}, {q.x1, q.y1, q.s1, q.t1},
                           {q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y1, q.s0, q.t1}};
    for (const auto& p : v) Vertex({p[0] + o, p[1] + o}, {p[2], p[3]}, {0, 0}, {0, 0}, 0, 0, c, kind);
}

void UiPainter::Text(std::string_view text, glm::vec2 center, float px, glm::vec4 color) {
    const float width = m_font.Measure(text, px);
    const float baseline = center.y + px * m_font.ascent() * 0.5f * 0.92f;
    m_quads.clear();
    m_font.Layout(text, px, center.x - width * 0.5f, baseline, m_quads);
    const float shadow = std::max(1.0f, px * 0.06f);
    for (const FontAtlas::Quad& q : m_quads) Glyph(q, glm::vec4(0, 0, 0, 0.55f * color.a), 1, shadow);
    for (const FontAtlas::Quad& q : m_quads) Glyph(q, color, 1);
}

bool UiPainter::Icon(std::string_view name, glm::vec2 center, float px, glm::vec4 color) {
    FontAtlas::Quad q{};
    if (!m_icons.CenteredGlyph(IconCodepoint(name), px, center.x, center.y, q)) return false;
    Glyph(q, glm::vec4(0, 0, 0, 0.35f * color.a), 2, std::max(1.0f, px * 0.04f));
    Glyph(q, color, 2);
    return true;
}

std::map<std::string, std::future<PictureMips>> UiPainter::DecodePictures(const std::filesystem::path& folder,
                                                                          const std::vector<std::string>& names) {
    std::map<std::string, std::future<PictureMips>> out;
    for (const std::string& name : names) {
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
            out.count(name) != 0)
            continue;
        std::filesystem::path file = folder / (name + ".png");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // A browser build without threads decodes each picture when it is first asked for: a future
        // of std::launch::async would wait for ever there for a worker that never runs.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        constexpr std::launch kLaunch = std::launch::deferred;
#else
        constexpr std::launch kLaunch = std::launch::async;
#endif
        out.emplace(name, std::async(kLaunch, [file = std::move(file)] { return PictureMips::Decode(file); }));
    }
    return out;
}

void UiPainter::AdoptPictures(std::map<std::string, std::future<PictureMips>> decoding) {
    for (auto& [name, future] : decoding) m_decoding.insert_or_assign(name, std::move(future));
}

const UiPainter::SpriteTexture* UiPainter::PictureFor(const std::string& sprite) {
    auto it = m_pictures.find(sprite);
    if (it == m_pictures.end()) {
        SpriteTexture p;
        PictureMips mips;
        if (auto pending = m_decoding.find(sprite); pending != m_decoding.end()) {
            mips = pending->second.get();  // decoded on a worker since the window opened
            m_decoding.erase(pending);
        } else if (!m_pictureFolder.empty() && sprite.find('/') == std::string::npos &&
                   sprite.find("..") == std::string::npos) {
            mips = PictureMips::Decode(m_pictureFolder / (sprite + ".png"));
        }
        p.texture = mips.Upload();
        p.width = mips.width;
        p.height = mips.height;
        it = m_pictures.emplace(sprite, p).first;
    }
    return it->second.texture != 0 ? &it->second : nullptr;
}

bool UiPainter::Sprite(const std::string& sprite, const UiRect& r, glm::ivec2 viewport) {
    const SpriteTexture* picture = PictureFor(sprite);
    if (picture == nullptr) return false;
    DrawPicture(*picture, r, 1.0f, false, viewport);
    return true;
}

void UiPainter::DrawPicture(const SpriteTexture& p, const UiRect& r, float fill, bool cover, glm::ivec2 viewport) {
    Flush(viewport);
    const float pictureAspect = static_cast<float>(p.width) / static_cast<float>(std::max(p.height, 1));
    const float rectAspect = r.w / std::max(r.h, 1.0f);
    UiRect q = r;
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
    if (cover) {
        // Fills the rect, cropping the picture's overflowing sides.
        if (pictureAspect > rectAspect) {
            const float keep = rectAspect / pictureAspect;
            s0 = (1 - keep) * 0.5f;
            s1 = 1 - s0;
        } else {
            const float keep = pictureAspect / rectAspect;
            t0 = (1 - keep) * 0.5f;
            t1 = 1 - t0;
        }
    } else if (pictureAspect > rectAspect) {
        q.h = r.w / pictureAspect;
        q.y = r.y + (r.h - q.h) * 0.5f;
    } else {
        q.w = r.h * pictureAspect;
        q.x = r.x + (r.w - q.w) * 0.5f;
    }
    // A partly filled picture (a loading bar) shows its left part.
    q.w *= fill;
    s1 = s0 + (s1 - s0) * fill;
    const glm::vec2 corners[4] = {{q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}};
    const glm::vec2 uvs[4] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(corners[i], uvs[i], {0, 0}, {0, 0}, 0, 0, glm::vec4(1), 3);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    Flush(viewport);
}

void UiPainter::DrawDownloaded(const std::shared_ptr<const Picture>& picture, const UiRect& r, glm::ivec2 viewport) {
    const Picture& p = *picture;
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width) * p.height * 4) return;
    auto it = m_downloads.find(picture.get());
    if (it == m_downloads.end() || it->second.picture.lock() != picture) {
        if (it != m_downloads.end()) glDeleteTextures(1, &it->second.texture);
        unsigned texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        it = m_downloads.insert_or_assign(picture.get(), DownloadTexture{picture, texture}).first;
    }
    // The picture's rectangle, as large as fits the widget with its own proportions, centred.
    const float rw = static_cast<float>(std::max(1, p.rectWidth)), rh = static_cast<float>(std::max(1, p.rectHeight));
    const float k = std::min(r.w / rw, r.h / rh);
    const float w = rw * k, h = rh * k, x = r.x + (r.w - w) * 0.5f, y = r.y + (r.h - h) * 0.5f;
    const float s0 = static_cast<float>(p.rectX) / static_cast<float>(p.width);
    const float t0 = static_cast<float>(p.rectY) / static_cast<float>(p.height);
    const float s1 = s0 + rw / static_cast<float>(p.width), t1 = t0 + rh / static_cast<float>(p.height);
    Flush(viewport);  // what lies under the picture first
    const glm::vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const glm::vec2 uvs[4] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(corners[i], uvs[i], {0, 0}, {0, 0}, 0, 0, glm::vec4(1), 3);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, it->second.texture);
    Flush(viewport);
}

void UiPainter::Label(const UiElement& e, const CanvasLayout& layout) {
    const GameObject* g = e.object.Get();
    const engine::Text* text = g != nullptr ? g->GetComponent<engine::Text>() : nullptr;
    if (text == nullptr || !text->enabled() || text->text.empty()) return;
    Label(e, layout, text->text, e.fontSize > 0 ? e.fontSize : static_cast<float>(text->fontSize), m_theme.text);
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
    // One line is centred; a wrapped paragraph is a centred block whose lines all start flush at its
    // left edge (a typed-out message's hidden rest counts, so nothing moves as it types).
    auto lineWidth = [&](const std::vector<TextRun>& line) {
        float width = 0;
        for (const TextRun& run : line) width += m_font.Measure(run.text, px);
        return width;
    };
    float block = 0;
    for (const auto& line : lines) block = std::max(block, lineWidth(line));
    for (const auto& line : lines) {
        const float width = lines.size() > 1 ? block : lineWidth(line);
        float x = e.rect.x + (e.rect.w - width) * 0.5f;
        for (const TextRun& run : line) {
            if (run.color.a <= 0.0f) {  // hidden, but holding its place
                x += m_font.Measure(run.text, px);
                continue;
            }
            m_quads.clear();
            m_font.Layout(run.text, px, x, baseline, m_quads);
            for (const FontAtlas::Quad& q : m_quads) Glyph(q, glm::vec4(0, 0, 0, 0.55f * run.color.a), 1, shadow);
            for (const FontAtlas::Quad& q : m_quads) Glyph(q, run.color, 1);
            x += m_font.Measure(run.text, px);
        }
        baseline += lineHeight;
    }
}

void UiPainter::Draw(const CanvasLayout& layout, glm::ivec2 viewport, const PressedTest& pressed) {
    m_vertices.clear();
    // Textures of downloaded pictures no widget holds any more go.
    for (auto it = m_downloads.begin(); it != m_downloads.end();) {
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = m_downloads.erase(it);
        } else {
            ++it;
        }
    }
    const float scale = layout.scale();
    const float edge = std::max(1.0f, 2.0f * scale);
    // Content of a scroll view is cut to its viewport: what is drawn so far goes out first.
    bool scissor = false;
    UiRect cut;
    auto clipTo = [&](const UiElement& e) {
        const bool same = scissor == e.clipped && (!scissor || (cut.x == e.clip.x && cut.y == e.clip.y &&
                                                               cut.w == e.clip.w && cut.h == e.clip.h));
        if (same) return;
        Flush(viewport);
        scissor = e.clipped;
        cut = e.clip;
        if (!scissor) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        const int x0 = static_cast<int>(std::floor(cut.x)), x1 = static_cast<int>(std::ceil(cut.x + cut.w));
        const int top = static_cast<int>(std::floor(cut.y)), bottom = static_cast<int>(std::ceil(cut.y + cut.h));
        glScissor(x0, viewport.y - bottom, std::max(0, x1 - x0), std::max(0, bottom - top));
    };
    for (const UiElement& e : layout.elements()) {
        const GameObject* g = e.object.Get();
        if (g == nullptr) continue;
        clipTo(e);
        const UiRect& r = e.rect;
        if (const ScrollRect* view = e.scroll.Get(); view != nullptr && view->range() > 0)
            ScrollIndicator(*view, r, scale);
        if (e.scrim) {
            RoundRect(r, 0, m_theme.scrim);
            continue;
        }
        if (e.backdrop) {
            const float radius = m_theme.cardRadius * scale;
            RoundRect({r.x, r.y + 4 * scale, r.w, r.h}, radius, glm::vec4(0, 0, 0, 0.3f));
            RoundRect(r, radius, m_theme.card);
            RoundRect(r, radius, m_theme.cardEdge, edge);
            continue;
        }
        if (const Button* b = g->GetComponent<Button>(); b != nullptr && b->enabled()) {
            const bool on = b->interactable && !b->looksDisabled;
            const bool down = on && pressed && pressed(*b);
            const float radius = std::min(r.h * 0.32f, m_theme.buttonRadius * scale);
            const float sink = down ? 3.0f * scale : 0.0f;
            RoundRect({r.x, r.y + 4 * scale, r.w, r.h}, radius, glm::vec4(0, 0, 0, on ? 0.35f : 0.15f));
            const UiRect face{r.x, r.y + sink, r.w, r.h};
            const glm::vec4 fill = !on ? m_theme.buttonOff : down ? m_theme.buttonEdge * 1.35f : b->selected() ? m_theme.buttonChosen : m_theme.button;
            RoundRect(face, radius, glm::vec4(glm::vec3(fill), on ? 1.0f : 0.75f));
            // A lighter band along the top gives the button some relief.
            if (!down)
                RoundRect({face.x + edge, face.y + edge, face.w - 2 * edge, face.h * 0.46f}, radius * 0.8f,
                          glm::vec4(1, 1, 1, on ? 0.16f : 0.05f));
            RoundRect(face, radius, on ? m_theme.buttonEdge : glm::vec4(0.25f, 0.25f, 0.28f, 0.9f), edge);
            // A button that is its own picture (a rating star) shows its icon in the middle.
            if (const Image* own = g->GetComponent<Image>();
                own != nullptr && own->enabled() && own->sprite.rfind("icon:", 0) == 0)
                Icon(std::string_view(own->sprite).substr(5), face.center(), std::min(r.w, r.h) * 0.72f,
                     on ? m_theme.text : glm::vec4(1, 1, 1, 0.5f));
            else if (!HasShownContent(*g))
                Label(e, layout, "?", 24.0f, m_theme.unlabelled);
        } else if (const Image* image = g->GetComponent<Image>(); image != nullptr && image->enabled()) {
            const float fill = image->fillAmount();
            const bool onButton = g->parent() != nullptr && g->parent()->GetComponent<Button>() != nullptr;
            if (image->picture) {
                // A downloaded picture (a promotion icon), on a button or not.
                DrawDownloaded(image->picture, r, viewport);
            } else if (image->sprite.rfind("icon:", 0) == 0) {
                const std::string_view name = std::string_view(image->sprite).substr(5);
                const Button* host = onButton ? g->parent()->GetComponent<Button>() : nullptr;
                const glm::vec4 tint = host != nullptr && !host->interactable ? glm::vec4(1, 1, 1, 0.5f) : m_theme.text;
                // Beside a caption the icon leads it; alone it fills its square.
                const engine::Text* caption = onButton ? g->parent()->GetComponentInChildren<engine::Text>() : nullptr;
                const engine::Text* owner = g->parent() != nullptr ? g->parent()->GetComponent<engine::Text>() : nullptr;
                if (!onButton && owner != nullptr) {
                    // Beside a figure (a price, a balance): just after its words.
                    if (owner->text.empty()) continue;
                    const float px = static_cast<float>(owner->fontSize) * layout.scale();
                    const float width = m_font.Measure(owner->VisibleText(), px);
                    Icon(name, {r.center().x + width * 0.5f + px * 0.7f, r.center().y}, px * 1.1f, glm::vec4(1, 0.8f, 0.2f, 1));
                } else if (caption != nullptr && !caption->text.empty())
                    Icon(name, {r.x + r.h * 0.55f, r.y + r.h * 0.5f}, r.h * 0.6f, tint);
                else
                    Icon(name, r.center(), std::min(r.w, r.h) * 0.72f, tint);
            } else if (image->sprite.empty()) {
                // A gauge: dark rounded track, bar from green (full) through amber to red (empty).
                const float radius = r.h * 0.5f;
                RoundRect(r, radius, m_theme.gaugeTrack);
                const glm::vec4 bar = fill > 0.5f ? glm::vec4(0.2f + (1 - fill) * 1.4f, 0.8f, 0.2f, 1)
                                                  : glm::vec4(0.9f, 0.2f + fill * 1.2f, 0.15f, 1);
                const float inner = r.h - 2 * edge;
                if (fill > 0)
                    RoundRect({r.x + edge, r.y + edge, std::max(inner, (r.w - 2 * edge) * fill), inner},
                              inner * 0.5f, bar);
                RoundRect(r, radius, glm::vec4(1, 1, 1, 0.25f), edge * 0.5f);
            } else if (onButton) {
                // An overlay on a button (a lock): a veil over the button and the lock icon.
                const float radius = std::min(r.h * 0.32f, m_theme.buttonRadius * scale);
                RoundRect(r, radius, glm::vec4(0.05f, 0.05f, 0.08f, 0.55f * fill));
                if (image->sprite == "lock" || !Icon(image->sprite, r.center(), std::min(r.w, r.h) * 0.5f, m_theme.text))
                    Icon("lock", {r.x + r.w - r.h * 0.2f, r.y + r.h * 0.2f}, r.h * 0.26f, m_theme.text);
            } else if (const SpriteTexture* picture = PictureFor(image->sprite)) {
                const bool cover = r.w * r.h >= 0.8f * static_cast<float>(viewport.x) * static_cast<float>(viewport.y);
                DrawPicture(*picture, r, fill, cover, viewport);
            } else if (image->color != glm::vec4(1.0f)) {
                // A picture the game does not ship, given a tint (a calendar row's state): a rounded tile
                // in that tint. Without one nothing is drawn (a promotion picture before it arrives):
                // a player never sees a stand-in box.
                const float radius = std::min(std::min(r.w, r.h) * 0.2f, 24.0f * scale);
                RoundRect({r.x, r.y, r.w * fill, r.h}, radius, image->color);
                RoundRect(r, radius, glm::vec4(0, 0, 0, 0.35f), edge);
            }
        }
        Label(e, layout);
    }
    Flush(viewport);
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

void UiPainter::ScrollIndicator(const ScrollRect& view, const UiRect& r, float scale) {
    // A slim track just outside the viewport's bottom (or right) edge, the thumb as long as the
    // share of the content in view and where the view is along it.
    const float along = view.vertical() ? r.h : r.w;
    const float content = along + view.range() * scale;
    const float thumb = std::max(along * along / content, 24.0f * scale);
    const float at = (along - thumb) * std::clamp(view.offset() / view.range(), 0.0f, 1.0f);
    const float thick = 5.0f * scale, gap = 4.0f * scale;
    const UiRect track = view.vertical() ? UiRect{r.x + r.w + gap, r.y, thick, r.h}
                                         : UiRect{r.x, r.y + r.h + gap, r.w, thick};
    const UiRect knob = view.vertical() ? UiRect{track.x, r.y + at, thick, thumb}
                                        : UiRect{r.x + at, track.y, thumb, thick};
    RoundRect(track, thick * 0.5f, glm::vec4(1, 1, 1, 0.12f));
    RoundRect(knob, thick * 0.5f, glm::vec4(1, 1, 1, 0.6f));
}

void UiPainter::Flush(glm::ivec2 viewport) {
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
    glUniform1i(m_program.Uniform("u_icons"), 1);
    glUniform1i(m_program.Uniform("u_picture"), 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_icons.texture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_font.texture());
    m_stream.Upload(m_vertices);
    m_stream.DrawTriangles(0, m_vertices.size() / m_stream.stride());
    VertexStream::Unbind();
    m_vertices.clear();
}

}  // namespace engine
