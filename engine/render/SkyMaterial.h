#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace engine {

/// A sky: a name and the colours the window build paints it with.
struct SkyMaterial {
    std::string name;
    glm::vec3 zenith{0.3f, 0.5f, 0.9f};
    glm::vec3 horizon{0.8f, 0.9f, 1.0f};
};

/// The scene-wide render settings the game changes: the global sky material and the weather.
struct RenderSettings {
    SkyMaterial skybox;
    /// 0 dry, 1 raining (see RenderScene::rain).
    float rain = 0.0f;
};

}  // namespace engine
