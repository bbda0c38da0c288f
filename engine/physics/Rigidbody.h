#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Makes its object a moving body of the physics world, shaped by the colliders on it and its
/// children. `drag` slows its linear motion each step (0 = none; the cargo zones brake a rolling
/// truck with 5 and release it with 0.01). Its pose is written back to the object after each step;
/// moving the object by hand moves the body.
class Rigidbody : public Component {
public:
    std::string_view TypeName() const override { return "Rigidbody"; }
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// World-space velocity in m/s, as of the last step; writing it sets the body's velocity.
    glm::vec3 velocity{0.0f};
};

}  // namespace engine
