/*
 * Ties a body's membership in the physics world to its component's lifetime. Each callback looks
 * the world up afresh and does nothing when the engine has none.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(engine())) w->Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(engine())) w->Remove(*this);
}

// May follow OnDisable for the same body; the second Remove is harmless.
void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Of(engine())) w->Remove(*this);
}

// `speed` has only a getter, computed from `velocity`: (3, 0, 4) reads as 5.
void Rigidbody::Bind(BindingRegistry& r) {
    r.Type<Rigidbody>()
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Getter<Rigidbody>("speed",
                           [](Rigidbody& b) { return static_cast<double>(glm::length(b.velocity)); });
}

}  // namespace engine
