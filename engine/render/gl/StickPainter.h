#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/VertexStream.h"

namespace engine {

/// One on-screen joystick as drawn, in window pixels (origin top left, y down): a translucent pad
/// with a ring of `ringRadius` round `centre`, and the knob of `knobRadius` at `knob`.
struct StickDrawing {
    glm::vec2 centre{0.0f};
    float ringRadius = 100.0f;
    glm::vec2 knob{0.0f};
    float knobRadius = 45.0f;
    /// Held by a finger (or the keys): the knob is drawn brighter.
    bool held = false;
};

/// Draws on-screen joysticks over whatever the framebuffer holds, as smooth discs, with its own small
/// shader. Needs a current GL context from Init to destruction.
class StickPainter {
public:
    StickPainter() = default;
    StickPainter(const StickPainter&) = delete;
    StickPainter& operator=(const StickPainter&) = delete;

    /// Builds the shader; false with the driver's message when it cannot.
    bool Init(std::string& error);
    void Draw(const std::vector<StickDrawing>& sticks, glm::ivec2 viewport);

private:
    void Disc(glm::vec2 centre, float radius, float inner, float r, float g, float b, float a);
    ShaderProgram m_program;
    VertexStream m_stream;
    std::vector<float> m_vertices;  // x, y, u, v, inner, r, g, b, a
};

}  // namespace engine
