#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"

class btCapsuleShape;
class btCollisionObject;

namespace engine {

class BindingRegistry;

/// A capsule character mover: an upright capsule of `radius` and full `height` around `center` (in
/// the object's space, unscaled) that moves its object by a displacement with Move, sweeping the
/// capsule through the physics world and stopping `skinWidth` short of solid shapes (static colliders,
/// the ground, rigid bodies), sliding along what it meets. It is never pushed: no body moves it. While
/// `detectCollisions` is set it also stands in the world as a kinematic capsule that bodies bump into;
/// cleared, other bodies pass through it while its own moves still stop at obstacles. Triggers ignore
/// it. Without a physics world Move moves the object freely and keeps it above y = 0.
/// Main thread only.
class CharacterController : public Component {
public:
    static constexpr std::string_view kTypeName = "CharacterController";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(BindingRegistry& registry);

    float radius = 0.4f;
    float height = 1.8f;
    glm::vec3 center{0.0f, 0.9f, 0.0f};
    float skinWidth = 0.02f;
    /// Ledges up to this height are climbed when walking into them.
    float stepOffset = 0.3f;

    bool detectCollisions() const { return m_detectCollisions; }
    void SetDetectCollisions(bool on);

    /// Moves the object by `displacement` (world units), as far as the world lets it. Returns whether
    /// the move was cut short.
    bool Move(const glm::vec3& displacement);
    /// Standing on something after the last Move (its downward part stopped).
    bool isGrounded() const { return m_grounded; }
    /// The displacement of the last Move divided by the frame time of that frame.
    glm::vec3 velocity() const { return m_velocity; }

    CharacterController();
    ~CharacterController() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Moves the capsule centre along `delta`, sliding; returns the distance cut off.
    bool SweepAlong(glm::vec3& centre, glm::vec3 delta, bool slide);
    void JoinWorld();
    void LeaveWorld();

    bool m_detectCollisions = true;
    bool m_grounded = false;
    glm::vec3 m_velocity{0.0f};
    std::unique_ptr<btCapsuleShape> m_shape;
    std::unique_ptr<btCollisionObject> m_object;
};

}  // namespace engine
