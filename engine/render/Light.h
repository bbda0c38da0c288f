#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A directional light (sun or moon); the window build lights the scene with the active ones.
class Light : public Component {
public:
    static constexpr std::string_view kTypeName = "Light";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
};

}  // namespace engine
