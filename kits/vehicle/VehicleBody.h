#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"

namespace kits {

/// How a vehicle looks in the window build: its paint and, for a vehicle without a hull collider (a
/// showroom model in the garage), its outline. On a driven vehicle it only sets the paint; on an object
/// without a VehicleController it makes the object drawn as a parked vehicle. Plain data.
class VehicleBody : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "VehicleBody";
    std::string_view TypeName() const override { return kTypeName; }
    glm::vec3 paint{0.93f, 0.45f, 0.08f};
    /// The vehicle's model (assets/models/NAME.glb, without the extension); empty draws it as boxes.
    std::string model;
    /// Full extents and centre of the body, metres, in the object's space (origin on the ground).
    glm::vec3 hullSize{2.5f, 2.3f, 8.0f};
    glm::vec3 hullCenter{0.0f, 1.65f, 0.0f};
};

}  // namespace kits
