#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box-shaped collider of `size` (full extents, metres, scaled by the object's scale) in the
/// object's local space, centred on `center`.
class BoxCollider : public Collider {
public:
    std::string_view TypeName() const override { return "BoxCollider"; }
    glm::vec3 size{1.0f};
};

}  // namespace engine
