#pragma once

#include <string>

#include "engine/physics/Collider.h"

namespace engine {

/// A static collider shaped as a model's own triangles (`model` names assets/models/NAME.glb, or a
/// model made in code and given to ModelCatalog or PhysicsWorld::ProvideModel; scaled
/// by the object's scale), so a building, a fence or a station's pillars stop what drives into them
/// where they are drawn. Only the faces that come lower than `reach` metres above the object's foot
/// are kept: a roof or a canopy high overhead stays out of the world's way. Models are read once and
/// shared by every collider that names them; a model that cannot be read leaves the collider out
/// with one error line in the debug log. Static only: on a Rigidbody it does not join the body.
class MeshCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "MeshCollider";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    std::string model;
    float reach = 12.0f;
};

}  // namespace engine
