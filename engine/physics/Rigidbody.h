#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Makes its object a moving body of the physics world, shaped by the colliders on it and its
/// children (a body without colliders still falls, as a small sphere). The body's centre of mass is
/// the object's origin. `drag` slows its linear motion each step as velocity × 1 / (1 + drag × step)
/// (0 = none; the cargo zones brake a rolling truck with 5 and release it with 0.01). Its pose is
/// written back to the object after each step; moving the object by hand (SetPosition, SetRotation)
/// teleports the body at the next step and keeps its velocity. A body exists while the component is
/// enabled and its object active; destroying either takes it out of the world.
class Rigidbody : public Component {
public:
    static constexpr std::string_view kTypeName = "Rigidbody";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// A kinematic body follows its object and pushes others; the world never moves it.
    bool isKinematic = false;
    /// Collisions and friction never turn the body (an animal that should not tip over); turning it
    /// by hand still works. Read when the body joins the world.
    bool freezeRotation = false;
    /// World-space velocity in m/s, as of the last step; writing it sets the body's velocity before
    /// the next step.
    glm::vec3 velocity{0.0f};
    /// World-space angular velocity in rad/s, as of the last step (read only).
    glm::vec3 angularVelocity{0.0f};

    /// Adds a world-space force (newtons) at the centre of mass for the next step.
    void AddForce(const glm::vec3& force) { m_pendingForce += force; }
    const glm::vec3& pendingForce() const { return m_pendingForce; }
    void ClearPendingForce() { m_pendingForce = glm::vec3(0.0f); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    glm::vec3 m_pendingForce{0.0f};
};

}  // namespace engine
