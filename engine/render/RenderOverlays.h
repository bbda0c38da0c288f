#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

/// A route laid on the ground as a ribbon: `points` along it (metres, world space), `width` across.
struct RenderRibbon {
    std::vector<glm::vec3> points;
    float width = 2.0f;
    glm::vec4 color{0.25f, 0.85f, 1.0f, 0.8f};
};

/// A glowing ring on the ground round `center` with a beam of light rising from it, so a place reads
/// from far away.
struct RenderBeacon {
    glm::vec3 center{0.0f};
    float radius = 4.0f;
    float height = 30.0f;
    glm::vec4 color{1.0f, 0.75f, 0.2f, 0.9f};
};

/// An arrow floating at `position`, pointing along `direction` (its horizontal part).
struct RenderArrow {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float length = 3.0f;
    glm::vec4 color{1.0f, 0.82f, 0.1f, 1.0f};
};

/// A particle to draw: a soft round sprite `size` metres across.
struct RenderParticle {
    glm::vec3 position{0.0f};
    float size = 0.3f;
    glm::vec4 color{1.0f};
};

/// What the world shows besides its solid things: guidance drawn over the scene. Plain data, built on
/// the main thread for one frame.
struct RenderOverlays {
    std::vector<RenderRibbon> ribbons;
    std::vector<RenderBeacon> beacons;
    std::vector<RenderArrow> arrows;
    std::vector<RenderParticle> particles;
    /// Seconds of real time, for the ribbon's flowing chevrons and the beacons' pulse.
    float time = 0;
};

}  // namespace engine
