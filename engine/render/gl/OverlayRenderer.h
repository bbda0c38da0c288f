#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/render/RenderOverlays.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/VertexStream.h"

namespace engine {

/// Draws RenderOverlays over a world the SceneRenderer has just drawn with the same camera (its depth
/// buffer still in place): route ribbons just above the ground, hidden where something stands in
/// front, with chevrons flowing along them; beacons (a glowing ring and a beam, added to the
/// colours); arrows over everything, so the truck never hides its guidance arrow; and particles as
/// soft round sprites. Needs a current GL context from Init to destruction.
class OverlayRenderer {
public:
    OverlayRenderer() = default;
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    bool Init(std::string& error);
    void Draw(const RenderOverlays& overlays, const RenderCamera& camera, glm::ivec2 viewport);

private:
    // x, y, z, u (along), v (across), r, g, b, a, kind
    void Vertex(glm::vec3 p, float u, float v, glm::vec4 c, float kind);
    void Ribbon(const RenderRibbon& r);
    void Beacon(const RenderBeacon& b, const RenderCamera& camera);
    void Arrow(const RenderArrow& a);
    void Particle(const RenderParticle& p, const RenderCamera& camera);
    void Flush(size_t from, size_t to);

    ShaderProgram m_program;
    VertexStream m_stream;
    std::vector<float> m_vertices;
};

}  // namespace engine
