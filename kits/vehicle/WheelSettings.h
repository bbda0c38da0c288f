#pragma once

#include <glm/vec3.hpp>

namespace kits {

/// One wheel of a vehicle, in the vehicle object's local space (x right, y up, z forward; the object's
/// origin is on the ground under the vehicle's middle).
struct WheelSettings {
    /// Centre of the wheel with the suspension at rest.
    glm::vec3 position{0.0f};
    float radius = 0.5f;
    /// Turned by the steering.
    bool steered = false;
    /// Driven by the engine.
    bool powered = false;
};

}  // namespace kits
