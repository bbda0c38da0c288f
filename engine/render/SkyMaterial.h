#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace engine {

/// A sky: a name and the colours the window build paints it with. Under a `night` sky the lamps are
/// on: night-only spot lights (a truck's headlights) shine and lamp glass glows.
struct SkyMaterial {
    std::string name;
    glm::vec3 zenith{0.3f, 0.5f, 0.9f};
    glm::vec3 horizon{0.8f, 0.9f, 1.0f};
    bool night = false;
};

/// The scene-wide render settings the game changes: the global sky material and the weather.
struct RenderSettings {
    SkyMaterial skybox;
    /// 0 dry, 1 raining (see RenderScene::rain).
    float rain = 0.0f;
};

}  // namespace engine
