#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A cone of light from its object's position along its forward axis: a vehicle's headlight. The
/// window build lights the scene with the first few active ones (RenderScene::kMaxSpotLights); one with
/// `nightOnly` shines only under a night sky (SkyMaterial::night), as lamps are switched on after dark.
/// Plain data: the headless build keeps it and lights nothing.
class SpotLight : public Component {
public:
    static constexpr std::string_view kTypeName = "SpotLight";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    glm::vec3 color{1.0f, 0.93f, 0.78f};
    float intensity = 2.0f;
    /// Metres at which the light has faded out.
    float range = 40.0f;
    /// Full angle of the cone, degrees; the edge softens over its outer fifth.
    float spotAngle = 50.0f;
    bool nightOnly = true;
};

}  // namespace engine
