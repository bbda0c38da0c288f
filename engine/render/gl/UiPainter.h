#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiRect.h"

namespace engine {

class CanvasLayout;
struct UiElement;

/// Draws the UI a CanvasLayout laid out, over whatever the framebuffer holds: panel backdrops, buttons
/// (dimmed while not interactable), images (a downloaded picture as a texture, a picture's tile, a veil named
/// by its picture when it overlays a button, a gauge's bar filled to its fill amount) and labels in their
/// colour runs, centred in their rects and wrapped to them, with a soft shadow so they read over the sky and
/// the ground. A button without any label shows its object's name, dimmed. Needs a current GL context from
/// Init to destruction.
class UiPainter {
public:
    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Builds the shader and loads `fontFile`; false with a message when either fails.
    bool Init(const std::string& fontFile, std::string& error);
    const FontAtlas& font() const { return m_font; }
    /// Draws every element of `layout` into a framebuffer of `viewport` pixels.
    void Draw(const CanvasLayout& layout, glm::ivec2 viewport);

private:
    void Rect(float x, float y, float w, float h, glm::vec4 color);
    void Frame(float x, float y, float w, float h, float t, glm::vec4 color);
    void Label(const UiElement& e, const CanvasLayout& layout);
    void Label(const UiElement& e, const CanvasLayout& layout, const std::string& label, float size,
               glm::vec4 color);
    /// A downloaded picture, uploaded as a texture the first time it is drawn.
    void DrawPicture(const std::shared_ptr<const Picture>& picture, const UiRect& r, glm::ivec2 viewport);
    void Flush(glm::ivec2 viewport, unsigned picture = 0);

    FontAtlas m_font;
    ShaderProgram m_program;
    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    std::vector<float> m_vertices;  // x, y, s, t, r, g, b, a; s < 0 marks a solid fill
    std::vector<FontAtlas::Quad> m_quads;
    struct PictureTexture {
        std::weak_ptr<const Picture> picture;
        unsigned texture = 0;
    };
    std::unordered_map<const Picture*, PictureTexture> m_pictures;
};

}  // namespace engine
