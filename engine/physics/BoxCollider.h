#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box-shaped collider of `size` (full extents, metres, scaled by the object's scale) in the
/// object's local space, centred on `center`.
class BoxCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    glm::vec3 size{1.0f};
};

}  // namespace engine
