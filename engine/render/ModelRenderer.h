#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

/// Makes its object drawn in the window build as a model of the game's art (assets/models/NAME.glb,
/// `model` without the extension) at the object's pose and scale; its box colliders are then not
/// drawn. With no `model` it draws nothing and still keeps the object's colliders from being drawn:
/// for an object shown by the models of its children (a long fence in panels, a cow whose model is
/// hidden when it walks into a truck). A `paint` with any negative component keeps the model's own
/// paint colour. Plain data: the headless build keeps it and draws nothing, and never reads the file.
class ModelRenderer : public Component {
public:
    static constexpr std::string_view kTypeName = "ModelRenderer";
    std::string_view TypeName() const override { return kTypeName; }
    std::string model;
    glm::vec3 paint{-1.0f};
    bool castShadows = true;

    /// Registers the fields scene data and scenarios reach by name ("model", "enabled").
    static void Bind(BindingRegistry& registry);
};

}  // namespace engine
