#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/render/RenderScene.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {

/// Draws a RenderScene with OpenGL ES 3.0: the sky as a gradient from horizon to zenith, an endless
/// ground field with a faint 10 m grid, then the solid boxes and the translucent ones, all flat-shaded
/// by the scene's lights and fading into the horizon colour with distance. Needs a current GL context
/// from Init to destruction, on that context's thread.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds the shaders and meshes; false with a message when the context cannot.
    bool Init(std::string& error);
    /// Clears and draws `scene` into the bound framebuffer's `viewport`.
    void Draw(const RenderScene& scene, glm::ivec2 viewport);

private:
    ShaderProgram m_sky;
    ShaderProgram m_lit;
    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    unsigned m_skyVao = 0;
};

}  // namespace engine
