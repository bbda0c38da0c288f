/*
 * Moves an object through the physics world as an upright capsule, without forces. Move sends the
 * horizontal part of a displacement through SweepAlong, tries again from a raised start when
 * something is in the way, then sweeps the vertical part, which decides the grounded state.
 * Separately, JoinWorld and LeaveWorld keep an optional kinematic capsule in the Bullet world, and
 * Move carries it along with the object.
 */
#include "engine/physics/CharacterController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CharacterController::Bind(BindingRegistry& r) {
    r.Type<CharacterController>()
        .Property("detectCollisions", &CharacterController::detectCollisions,
                  &CharacterController::SetDetectCollisions)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Getter<CharacterController>("isGrounded", [](CharacterController& c) { return c.isGrounded(); })
        .Getter<CharacterController>("speed", [](CharacterController& c) {
            const glm::vec3 v = c.velocity();
            return static_cast<double>(glm::length(glm::vec3(v.x, 0, v.z)));
        });
}

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

void CharacterController::SetDetectCollisions(bool on) {
    m_detectCollisions = on;
    if (on && isActiveAndEnabled())
        JoinWorld();
    else
        LeaveWorld();
}

void CharacterController::OnEnable() {
    if (m_detectCollisions) JoinWorld();
}
void CharacterController::OnDisable() {
    LeaveWorld();
}
void CharacterController::OnDestroy() {
    LeaveWorld();
}

void CharacterController::JoinWorld() {
    PhysicsWorld* world = PhysicsWorld::Of(engine());
    if (world == nullptr || m_object) return;
    // Bullet wants the cylinder length without the two caps: height 1.8 and radius 0.4 give 1.0.
    // Later changes to either field reach this capsule only after it leaves and joins again.
    m_shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
    m_object = std::make_unique<btCollisionObject>();
    m_object->setCollisionShape(m_shape.get());
    m_object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    const glm::vec3 c = gameObject().position() + center;
    m_object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
    // A static-group member: bodies collide with it, triggers and its own sweeps do not see it.
    world->dynamics().addCollisionObject(m_object.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::DefaultFilter);
}

void CharacterController::LeaveWorld() {
    if (!m_object) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(engine()))
        world->dynamics().removeCollisionObject(m_object.get());
    // The object points to the shape, so it is freed first, once the world has let go of it.
    m_object.reset();
    m_shape.reset();
}

// Changes centre in place and returns true when any pass met a surface. Several passes let a slide
// along one wall meet a second and turn again.
bool CharacterController::SweepAlong(glm::vec3& centre, glm::vec3 delta, bool slide) {
    PhysicsWorld* world = PhysicsWorld::Of(engine());
    bool blocked = false;
    for (int pass = 0; pass < 3; ++pass) {
        const float length = glm::length(delta);
        if (!(length > 1e-6f)) break;
        const auto hit =
            world != nullptr ? world->SweepCapsule(centre, centre + delta, radius, height) : std::nullopt;
        if (!hit) {
            centre += delta;
            break;
        }
        blocked = true;
        // A move of 1.0 that hits at fraction 0.5 with a skin of 0.02 travels 0.48. A hit nearer
        // than the skin gives 0, not a step backwards.
        const float travel = std::max(0.0f, hit->fraction * length - skinWidth);
        const glm::vec3 dir = delta / length;
        centre += dir * travel;
        if (!slide) break;
        // Slide along the surface met with what is left of the move.
        glm::vec3 rest = delta - dir * travel;
        // Without a usable normal the reverse of the move stands in, which leaves nothing to slide
        // with.
        const glm::vec3 n = glm::length(hit->normal) > 1e-6f ? glm::normalize(hit->normal) : -dir;
        rest -= n * glm::dot(rest, n);
        rest.y = 0;  // sideways sliding only; the vertical part is its own sweep
        delta = rest;
    }
    return blocked;
}

bool CharacterController::Move(const glm::vec3& displacement) {
    // A NaN or infinite part is refused as blocked before position, velocity or grounded state
    // change.
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z))
        return true;
    GameObject& g = gameObject();
    const glm::vec3 start = g.position();
    glm::vec3 centre = start + center;
    bool blocked = false;
    const glm::vec3 horizontal(displacement.x, 0, displacement.z);
    if (PhysicsWorld::Of(engine()) == nullptr) {
        centre += displacement;
        // An object at height 0.1 moved down by 0.3 would reach -0.2: it is grounded and put back
        // to 0.
        m_grounded = centre.y - center.y <= 0.0f && displacement.y <= 0;
        if (centre.y - center.y < 0.0f) centre.y = center.y;
    } else {
        // Walk: first straight, then, when something is in the way, over it if it is a low step.
        glm::vec3 walked = centre;
        const bool hitWall = SweepAlong(walked, horizontal, true);
        if (hitWall && stepOffset > 0) {
            // The raised try starts from the same centre as the straight one, so their horizontal
            // distances compare; it must get more than 0.0001 further to win.
            glm::vec3 up = centre;
            SweepAlong(up, {0, stepOffset, 0}, false);
            glm::vec3 over = up;
            const bool stillBlocked = SweepAlong(over, horizontal, true);
            const glm::vec2 a(walked.x - centre.x, walked.z - centre.z), b(over.x - up.x, over.z - up.z);
            if (glm::length(b) > glm::length(a) + 1e-4f) {
                walked = over;
                blocked = stillBlocked;
            } else {
                blocked = true;
            }
        } else {
            blocked = hitWall;
        }
        centre = walked;
        const bool vertBlocked = SweepAlong(centre, {0, displacement.y, 0}, false);
        // A move without a downward part leaves this false, even on the ground.
        m_grounded = vertBlocked && displacement.y < 0;
        blocked = blocked || vertBlocked;
    }
    g.SetPosition(centre - center);
    const double dt = time().deltaTime();
    // Uses the distance really covered, not the one asked for: 0.1 units in 0.02 s give 5.
    m_velocity = dt > 0 ? (g.position() - start) / static_cast<float>(dt) : glm::vec3(0.0f);
    if (m_object) {
        const glm::vec3 c = g.position() + center;
        m_object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
    }
    return blocked;
}

}  // namespace engine
