#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace kits {

/// A top-down map camera that follows its target at `height` above it, turning with it when
/// `rotateWithTarget` is set. The window build draws the map view from this pose.
class Minimap : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Minimap";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);
    engine::Handle<engine::GameObject> target;
    float height = 120.0f;
    bool rotateWithTarget = true;

    void SetTarget(engine::GameObject& object) { target = object; }
    void LateUpdate() override;
};

}  // namespace kits
