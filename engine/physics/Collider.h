#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A collision shape on an object. A trigger collider does not push anything; it reports enter, stay
/// and exit to the components of both objects after each physics step (see Component). Disabling the
/// component (or its object) takes the shape out of the world; an overlap it had ends with an exit.
class Collider : public Component {
public:
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    glm::vec3 center{0.0f};
};

}  // namespace engine
