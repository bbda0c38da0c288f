#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Rigidbody;

/// A collision shape on an object. A collider under a Rigidbody (on its object or a child) is part of
/// that body; one without is static (ground, obstacles, buildings). A trigger collider does not push
/// anything: it reports enter, stay and exit, with the other collider, to the components of both
/// objects after each physics step (see Component). Triggers report overlaps with the colliders of
/// rigid bodies only. Disabling the component (or its object) takes the shape out of the world; an
/// overlap it had ends with an exit, sent at once (or, inside a trigger callback, right after it).
/// The shape follows its object: moving a static collider or trigger by hand moves it at the next step.
/// Size, centre and the trigger flag are read when the collider joins the world; switch it off and on
/// to apply a change.
class Collider : public Component {
public:
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    glm::vec3 center{0.0f};

    /// The Rigidbody this collider belongs to (on its object or the nearest parent), or nullptr.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
