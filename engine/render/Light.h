#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A directional light (sun or moon); the window build lights the scene with the active ones.
class Light : public Component {
public:
    std::string_view TypeName() const override { return "Light"; }
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
};

}  // namespace engine
