#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <unordered_map>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/PictureMips.h"
#include "engine/render/gl/LabelCache.h"
#include "engine/render/gl/UiBatch.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Button;
class CanvasLayout;
class ScrollRect;
struct UiElement;

/// Draws the UI a CanvasLayout laid out, over whatever the framebuffer holds: rounded cards behind
/// panels (and a veil over the whole screen behind a modal one), rounded buttons with a drop shadow
/// (darker and pressed in while held, grey while not interactable), images (a Material icon for a
/// picture named "icon:NAME", a gauge's rounded bar filled to its fill amount, a lock over a button,
/// the picture assets/ui/NAME.png for a picture named NAME (a screen-filling one covers the screen,
/// others keep their proportions), a downloaded picture as a texture, a tinted tile for a picture
/// the game does not ship) and labels in their colour runs, centred in their rects and
/// wrapped to them (a wrapped paragraph's lines start flush), with a soft shadow so they read over the sky and the ground. Edges are soft by their
/// distance, so they stay smooth at any size; what is drawn goes through a UiBatch (opaque parts
/// first, the rest blended in order), and a label is wrapped again only when it changes. The same primitives (rounded rects, rings,
/// lines, text, icons) are open to the window build's own overlays between Begin and End. A scroll
/// view's content is cut to its viewport (a scissor), with a slim indicator of where the view is
/// beside it when the content is longer. Needs a
/// current GL context from Init to destruction.
class UiPainter {
public:
    /// Whether a button is held down this moment (drawn pressed).
    using PressedTest = std::function<bool(const Button&)>;

    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Builds the shader and loads the text font and the icon font; false with a message when any fails.
    bool Init(const std::string& fontFile, const std::string& iconFile, std::string& error);
    /// The same with the two fonts baked beforehand (FontAtlas::Bake, e.g. on a worker thread).
    bool Init(FontAtlas::Baked text, FontAtlas::Baked icons, std::string& error);
    /// Bakes the icon font with the glyphs the painter draws; any thread, no GL.
    static FontAtlas::Baked BakeIcons(const std::string& iconFile);
    const FontAtlas& font() const { return m_font; }
    /// The colours and radii everything is drawn with (the defaults until set).
    void SetTheme(const Theme& theme) { m_theme = theme; }
    const Theme& theme() const { return m_theme; }
    /// Starts decoding the pictures `names` of `folder` (NAME.png, shown for the picture named NAME)
    /// on worker threads, so the first frame that shows one need not wait for it; names with no such
    /// file (icons, downloads) are passed over. Any thread, no GL.
    static std::map<std::string, std::future<PictureMips>> DecodePictures(const std::filesystem::path& folder,
                                                                          const std::vector<std::string>& names);
    /// Takes pictures being decoded (DecodePictures); each is uploaded when first drawn.
    void AdoptPictures(std::map<std::string, std::future<PictureMips>> decoding);
    /// Draws every element of `layout` into a framebuffer of `viewport` pixels.
    void Draw(const CanvasLayout& layout, glm::ivec2 viewport, const PressedTest& pressed = {});

    /// Own drawing: Begin, any primitives (window pixels, origin top left), End draws them, in the
    /// order they were queued, over what is on screen.
    void Begin() { m_batch.Start(true, {0, 0}); }
    void End(glm::ivec2 viewport) { m_batch.Finish(viewport); }
    /// A rounded rect; with `ring` > 0 only an outline that wide. `covered`: where a shape queued
    /// later paints fully opaque (UiBatch::RoundRect), left out of this one.
    void RoundRect(const UiRect& r, float radius, glm::vec4 color, float ring = 0, const UiRect& covered = {});
    void Circle(glm::vec2 center, float radius, glm::vec4 color, float ring = 0);
    /// A line with round ends.
    void Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
    /// One line of text centred on `center`, `px` pixels high, with a soft shadow.
    void Text(std::string_view text, glm::vec2 center, float px, glm::vec4 color);
    /// A Material icon by name centred on `center`; false when the name is not in the set.
    bool Icon(std::string_view name, glm::vec2 center, float px, glm::vec4 color);
    /// The picture assets/ui/SPRITE.png in its own proportions, centred in `r`; draws what was
    /// queued before it first. False when the game ships no such picture.
    bool Sprite(const std::string& sprite, const UiRect& r, glm::ivec2 viewport);

private:
    struct SpriteTexture {
        unsigned texture = 0;
        int width = 0, height = 0;
    };
    /// The scroll position of a view whose content is longer than its viewport `r`, beside it.
    void ScrollIndicator(const ScrollRect& view, const UiRect& r, float scale);
    /// The picture `sprite` names (assets/ui/SPRITE.png), loaded once; null when there is none.
    const SpriteTexture* PictureFor(const std::string& sprite);
    /// Draws a picture into `r`: covering it (cropped) or contained in it, `fill` of it from the left.
    void DrawPicture(const SpriteTexture& p, const UiRect& r, float fill, bool cover, glm::ivec2 viewport);
    /// A downloaded picture, uploaded as a texture the first time it is drawn, shown with its own
    /// proportions in `r`.
    void DrawDownloaded(const std::shared_ptr<const Picture>& picture, const UiRect& r, glm::ivec2 viewport);
    /// The glyphs of m_quads from `atlas` in `color` over their soft shadow, `shadow` pixels down.
    void GlyphRun(const FontAtlas& atlas, glm::vec4 color, float shadow, float shadowAlpha);
    void Label(const UiElement& e, const CanvasLayout& layout);
    void Label(const UiElement& e, const CanvasLayout& layout, const std::string& label, float size,
               glm::vec4 color);

    Theme m_theme;
    FontAtlas m_font;
    FontAtlas m_icons;
    UiBatch m_batch;
    LabelCache m_labels;
    std::vector<FontAtlas::Quad> m_quads;
    std::filesystem::path m_pictureFolder;
    std::map<std::string, SpriteTexture> m_pictures;
    std::map<std::string, std::future<PictureMips>> m_decoding;
    struct DownloadTexture {
        std::weak_ptr<const Picture> picture;
        unsigned texture = 0;
    };
    std::unordered_map<const Picture*, DownloadTexture> m_downloads;
};

}  // namespace engine
