#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/physics/Collider.h"

namespace engine {

/// The ground of a terrain model as a static heightfield: the drawn hills (`model` names
/// assets/models/NAME.glb, placed at the object, which must stand upright and unscaled) sampled
/// every `cell` metres (HeightGrid) over the square from `areaMin` to `areaMax` (world x, z: where a
/// truck can get to; the whole model when they are equal). A model that cannot be read leaves the
/// collider out with one error line in the debug log. Static only.
class TerrainCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "TerrainCollider";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    std::string model;
    float cell = 5.0f;
    glm::vec2 areaMin{0.0f};
    glm::vec2 areaMax{0.0f};
};

}  // namespace engine
