#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"

class btActionInterface;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class Engine;
class GameObject;
class Rigidbody;
struct ModelData;

/// The physics world on Bullet: a static ground plane, the rigid bodies, the static colliders and the
/// trigger volumes of every object active in the hierarchy. Colliders and bodies join and leave it
/// themselves (OnEnable, OnDisable, OnDestroy), so objects built by a scene, copied from a template
/// or activated later are all picked up. Each FixedStep (after the components' FixedUpdate): moves
/// bodies whose object was moved by hand, applies written velocities, drag and forces, updates the
/// attached actions (raycast vehicles), steps Bullet by exactly `dt`, writes poses and velocities
/// back to the objects, then dispatches trigger enter/stay/exit to the components of both objects, in
/// a fixed order (exits first, then enters and stays; pairs ordered by when their colliders joined).
/// Main thread only; owned by the engine (Engine::AddSystem).
class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of `engine`, or nullptr when it has none.
    static PhysicsWorld* Of(Engine& engine);

    void FixedStep(double dt) override;
    /// Drops the bodies and colliders of the scene being unloaded, without exits.
    void BeforeSceneUnload() override;
    /// Drops everything without exits: at shutdown nobody is left to tell.
    void BeforeShutdown() override;

    /// Joining and leaving, called by the components; repeated calls are harmless.
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);

    /// The Bullet body behind `body`. `serial` changes whenever the body is made anew (after the
    /// object was deactivated and activated again), so a holder of the pointer knows to refresh.
    struct BodyRef {
        btRigidBody* body = nullptr;
        uint64_t serial = 0;
    };
    BodyRef BodyOf(const Rigidbody& body);
    /// Brings a body in step with its object now (a move by hand, written velocity, shape changes),
    /// as the next step would; for actions that ray-cast from the body before the step.
    void Sync(const Rigidbody& body);

    /// An action acting on `body` (a raycast vehicle), updated each step before Bullet integrates.
    /// The world does not own it; it is dropped when the body leaves the world or on DetachAction.
    void AttachAction(const Rigidbody& body, btActionInterface& action);
    void DetachAction(btActionInterface& action);

    btDiscreteDynamicsWorld& dynamics();

    /// The closest solid shape (not triggers) on the segment, with the hit point and normal.
    struct RayHit {
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float fraction = 0;
    };
    std::optional<RayHit> Raycast(const glm::vec3& from, const glm::vec3& to);

    /// What a wheel's ray meets: the closest solid shape (not triggers, not `ignore`) on the segment
    /// from `from` to `to`, with the object hit; the same answer as a ray through the whole world.
    /// Made for the many short rays a truck casts close together each step: the fixed shapes round
    /// the last ray are kept and only they (and the bodies) are looked at, until a ray leaves their
    /// neighbourhood or a fixed shape joins, leaves or moves. A long ray works, only no faster.
    struct SolidHit {
        RayHit hit;
        const btCollisionObject* object = nullptr;
    };
    std::optional<SolidHit> CastShortRay(const glm::vec3& from, const glm::vec3& to, const btCollisionObject* ignore);

    /// The first solid shape (not triggers) an upright capsule of `radius` and full `height`, centred
    /// at `from`, touches on its way to `to`; `fraction` is how far along it got (0..1).
    std::optional<RayHit> SweepCapsule(const glm::vec3& from, const glm::vec3& to, float radius, float height);

    /// The first of the world's fixed shapes (static colliders, the hills, the ground; not bodies or
    /// triggers) a sphere of `radius` touches on its way from `from` to `to`: what a camera keeps out of.
    /// The fixed shapes round the last sweep are kept, as for CastShortRay, so a camera following a
    /// truck looks at a few shapes each frame.
    std::optional<RayHit> SweepSphere(const glm::vec3& from, const glm::vec3& to, float radius);

    /// Gives the model that Mesh- and TerrainColliders naming `name` take from now on, in place of
    /// assets/models/NAME.glb (a shape made in code); colliders already in the world keep theirs.
    void ProvideModel(const std::string& name, ModelData model);

    /// The static ground plane at height y (on at y = 0 by default).
    void SetGround(std::optional<float> height);

    bool Contains(const Rigidbody& body) const;
    bool Contains(const Collider& collider) const;
    size_t bodyCount() const;
    size_t staticColliderCount() const;
    size_t triggerCount() const;
    /// Overlapping (trigger, other) pairs as of the last step.
    size_t overlapCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
