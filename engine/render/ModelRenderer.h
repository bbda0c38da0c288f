#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class BindingRegistry;

/// Makes its object drawn in the window build as a model of the game's art (assets/models/NAME.glb,
/// `model` without the extension) at the object's pose and scale; its box colliders are then not
/// drawn. A `paint` with any negative component keeps the model's own paint colour. Plain data: the
/// headless build keeps it and draws nothing, and never reads the file.
class ModelRenderer : public Component {
public:
    std::string_view TypeName() const override { return "ModelRenderer"; }
    std::string model;
    glm::vec3 paint{-1.0f};
    bool castShadows = true;

    /// Registers the type's field "model" with the scenario bindings.
    static void Bind(BindingRegistry& registry);
};

}  // namespace engine
