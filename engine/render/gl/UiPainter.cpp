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


/// Whether a button shows anything of its own: a label or a picture on it or an active child.
bool HasShownContent(const GameObject& button) {
    // The button's own label or picture counts by being there, enabled or not. Children must be
    // active, but they are searched to any depth, so a label nested inside a holder object is
    // found too.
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
    // Deleting needs the GL context still current. Decodes nobody asked for are waited for when
    // m_decoding is destroyed, as a future from std::async blocks in its destructor.
    for (auto& [key, t] : m_downloads) glDeleteTextures(1, &t.texture);
}

bool UiPainter::Init(const std::string& fontFile, const std::string& iconFile, std::string& error) {
    // Bakes both fonts on the calling thread, then hands over to the overload that takes finished
    // bakes. A caller that has baked them beforehand can use that one directly.
    return Init(FontAtlas::Bake(fontFile), BakeIcons(iconFile), error);
}

FontAtlas::Baked UiPainter::BakeIcons(const std::string& iconFile) {
    // Bakes just the codepoints the icon names map to, the same mapping Icon looks names up in.
    return FontAtlas::Bake(iconFile, IconCodepoints());
}

bool UiPainter::Init(FontAtlas::Baked text, FontAtlas::Baked icons, std::string& error) {
    if (!m_batch.Init(error)) return false;
    if (!m_font.Upload(std::move(text), error)) return false;
    if (!m_icons.Upload(std::move(icons), error)) return false;
    m_pictureFolder = AssetFolder::Resolve("ui");
    return true;
}

void UiPainter::RoundRect(const UiRect& r, float radius, glm::vec4 c, float ring, const UiRect& covered) {
    m_batch.RoundRect(r, radius, c, ring, covered);
}

void UiPainter::Circle(glm::vec2 center, float radius, glm::vec4 c, float ring) {
    m_batch.RoundRect({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, radius, c, ring);
}

void UiPainter::Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 c) {
    m_batch.Line(a, b, width, c);
}

void UiPainter::GlyphRun(const FontAtlas& atlas, glm::vec4 color, float shadow, float shadowAlpha) {
    // The soft shadow under the words first, then the words, as one layer.
    m_batch.NextLayer();
    for (const FontAtlas::Quad& q : m_quads)
        m_batch.Glyph(q, atlas.texture(), glm::vec4(0, 0, 0, shadowAlpha * color.a), shadow);
    for (const FontAtlas::Quad& q : m_quads) m_batch.Glyph(q, atlas.texture(), color);
}

void UiPainter::Text(std::string_view text, glm::vec2 center, float px, glm::vec4 color) {
    const float width = m_font.Measure(text, px);
    const float baseline = center.y + px * m_font.ascent() * 0.5f * 0.92f;
    m_quads.clear();
    m_font.Layout(text, px, center.x - width * 0.5f, baseline, m_quads);
    GlyphRun(m_font, color, std::max(1.0f, px * 0.06f), 0.55f);
}

bool UiPainter::Icon(std::string_view name, glm::vec2 center, float px, glm::vec4 color) {
    FontAtlas::Quad q{};
    if (!m_icons.CenteredGlyph(IconCodepoint(name), px, center.x, center.y, q)) return false;
    m_quads.clear();
    m_quads.push_back(q);
    GlyphRun(m_icons, color, std::max(1.0f, px * 0.04f), 0.35f);
    return true;
}

std::map<std::string, std::future<PictureMips>> UiPainter::DecodePictures(const std::filesystem::path& folder,
                                                                          const std::vector<std::string>& names) {
    std::map<std::string, std::future<PictureMips>> out;
    for (const std::string& name : names) {
        // A name must be a bare file name: one that could lead out of the folder is skipped. A
        // repeated name is skipped as well, so a file isn't decoded twice.
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
            out.count(name) != 0)
            continue;
        std::filesystem::path file = folder / (name + ".png");
        std::error_code ec;
        // A missing file gets no entry here. PictureFor then tries it itself when the sprite is
        // first drawn.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // A browser build without threads decodes each picture when it is first asked for: a future
        // of std::launch::async would wait for ever there for a worker that never runs.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        constexpr std::launch kLaunch = std::launch::deferred;
#else
        constexpr std::launch kLaunch = std::launch::async;
#endif
        // The path is moved into the task, so the task doesn't depend on this loop's variables.
        out.emplace(name, std::async(kLaunch, [file = std::move(file)] { return PictureMips::Decode(file); }));
    }
    return out;
}

void UiPainter::AdoptPictures(std::map<std::string, std::future<PictureMips>> decoding) {
    // Replacing a decode already under the same name waits for the old one to finish, if it runs
    // on a worker. A picture that PictureFor has already settled isn't refreshed by a later
    // decode.
    for (auto& [name, future] : decoding) m_decoding.insert_or_assign(name, std::move(future));
}

const UiPainter::SpriteTexture* UiPainter::PictureFor(const std::string& sprite) {
    // One lookup settles a sprite for good. A failure is stored too, as texture 0, so a missing
    // file costs one attempt and not one a frame. The returned pointer stays valid while other
    // pictures are added, because map entries don't move.
    auto it = m_pictures.find(sprite);
    if (it == m_pictures.end()) {
        SpriteTexture p;
        PictureMips mips;
        if (auto pending = m_decoding.find(sprite); pending != m_decoding.end()) {
            // Blocks until the worker is done, so a picture needed very early can hold up the
            // frame that first shows it.
            mips = pending->second.get();  // decoded on a worker since the window opened
            m_decoding.erase(pending);
        } else if (!m_pictureFolder.empty() && sprite.find('/') == std::string::npos &&
                   sprite.find("..") == std::string::npos) {
            mips = PictureMips::Decode(m_pictureFolder / (sprite + ".png"));
        }
        // The GL upload happens here, on the drawing thread; the workers only decode.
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
    (void)viewport;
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
    m_batch.Picture(corners, uvs, p.texture);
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
    (void)viewport;
    const glm::vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const glm::vec2 uvs[4] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    m_batch.Picture(corners, uvs, it->second.texture);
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
    const GameObject* owner = e.object.Get();
    if (owner == nullptr) return;
    const auto& lines = m_labels.Lines(owner->Id(), label, color, size, wrap, layout.measure());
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
            GlyphRun(m_font, run.color, shadow, 0.55f);
            x += m_font.Measure(run.text, px);
        }
        baseline += lineHeight;
    }
}

void UiPainter::Draw(const CanvasLayout& layout, glm::ivec2 viewport, const PressedTest& pressed) {
    m_batch.Start(true, viewport);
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
        m_batch.Flush(viewport);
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
            // The drop shadow shows only round the card where the card is opaque.
            RoundRect({r.x, r.y + 4 * scale, r.w, r.h}, radius, glm::vec4(0, 0, 0, 0.3f), 0,
                      m_theme.card.a >= 1.0f ? UiBatch::SolidPart(r, radius) : UiRect{});
            RoundRect(r, radius, m_theme.card);
            RoundRect(r, radius, m_theme.cardEdge, edge);
            continue;
        }
        if (const Button* b = g->GetComponent<Button>(); b != nullptr && b->enabled()) {
            const bool on = b->interactable && !b->looksDisabled;
            const bool down = on && pressed && pressed(*b);
            const float radius = std::min(r.h * 0.32f, m_theme.buttonRadius * scale);
            const float sink = down ? 3.0f * scale : 0.0f;
            const UiRect face{r.x, r.y + sink, r.w, r.h};
            const glm::vec4 fill = !on ? m_theme.buttonOff : down ? m_theme.buttonEdge * 1.35f : b->selected() ? m_theme.buttonChosen : m_theme.button;
            const glm::vec4 faceColor(glm::vec3(fill), on ? 1.0f : 0.75f);
            // The drop shadow shows only round an opaque face.
            RoundRect({r.x, r.y + 4 * scale, r.w, r.h}, radius, glm::vec4(0, 0, 0, on ? 0.35f : 0.15f), 0,
                      faceColor.a >= 1.0f ? UiBatch::SolidPart(face, radius) : UiRect{});
            RoundRect(face, radius, faceColor);
            // A lighter band along the top gives the button some relief. Over an opaque face it is
            // the face's colour lightened beforehand, so it is drawn opaque too.
            if (!down) {
                glm::vec4 band(1, 1, 1, on ? 0.16f : 0.05f);
                if (faceColor.a >= 1.0f) band = glm::vec4(glm::mix(glm::vec3(faceColor), glm::vec3(1), band.a), 1);
                RoundRect({face.x + edge, face.y + edge, face.w - 2 * edge, face.h * 0.46f}, radius * 0.8f, band);
            }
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
    m_batch.Finish(viewport);
    m_labels.EndFrame();
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

void UiPainter::ScrollIndicator(const ScrollRect& view, const UiRect& r, float scale) {
    // A slim track just outside the viewport's bottom (or right) edge, the thumb as long as the
    // share of the content in view and where the view is along it.
    const float along = view.vertical() ? r.h : r.w;
    const float content = along + view.range() * scale;
    // Very long content would leave a thumb too short to see, hence the smallest length. The
    // travel on the next line uses this final length, so the thumb still ends flush with the
    // track.
    const float thumb = std::max(along * along / content, 24.0f * scale);
    // The caller checks that the range is above 0, which this division needs. Clamping keeps the
    // thumb on its track when the offset runs past either end.
    const float at = (along - thumb) * std::clamp(view.offset() / view.range(), 0.0f, 1.0f);
    const float thick = 5.0f * scale, gap = 4.0f * scale;
    const UiRect track = view.vertical() ? UiRect{r.x + r.w + gap, r.y, thick, r.h}
                                         : UiRect{r.x, r.y + r.h + gap, r.w, thick};
    const UiRect knob = view.vertical() ? UiRect{track.x, r.y + at, thick, thumb}
                                        : UiRect{r.x + at, track.y, thumb, thick};
    RoundRect(track, thick * 0.5f, glm::vec4(1, 1, 1, 0.12f));
    RoundRect(knob, thick * 0.5f, glm::vec4(1, 1, 1, 0.6f));
}

}  // namespace engine
