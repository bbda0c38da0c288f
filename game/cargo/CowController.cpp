/*
 * Drives an animal's rigid body from a joystick in the physics step. FixedUpdate builds a level
 * direction from stick and camera, then turns the object and pushes the body found in Start.
 */
#include "game/cargo/CowController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/cargo/Steering.h"

namespace game {

void CowController::Bind(engine::BindingRegistry& r) {
    using C = CowController;
    r.Type<CowController>()
        .Field("moveSpeed", &C::moveSpeed)
        .Field("rotationSpeed", &C::rotationSpeed)
        .Field("rb", &C::rb)
        .Field("JoyStick", &C::JoyStick)
        .Field("_animator", &C::_animator);
}

void CowController::Start() {
    rb = GetComponent<engine::Rigidbody>();
}

void CowController::FixedUpdate() {
    // Without a main camera the stick is read against the world's axes.
    glm::vec3 cf(0, 0, 1), cr(1, 0, 0);
    if (engine::Camera* camera = engine::Camera::Main(engine())) {
        cf = steering::Normalised(steering::Flat(camera->gameObject().forward()));
        cr = camera->gameObject().right();
    }
    kits::Joystick* stick = JoyStick.Get();
    const float v = stick != nullptr ? stick->Vertical() : 0.0f;
    const float h = stick != nullptr ? stick->Horizontal() : 0.0f;
    // Dropping y keeps the push level even if the camera is rolled, and normalising discards how
    // far the stick is pushed.
    const glm::vec3 dir = steering::Normalised({cf.x * v + cr.x * h, 0.0f, cf.z * v + cr.z * h});
    if (glm::dot(dir, dir) >= 1e-10f) {
        // With rotationSpeed 5 and a 0.02 s step this is 0.1, a tenth of the remaining angle, so
        // the turn slows as it nears the target.
        const float share = rotationSpeed * static_cast<float>(time().fixedDeltaTime());
        gameObject().SetRotation(glm::slerp(gameObject().rotation(), steering::LookRotation(dir), share));
        if (auto* body = rb.Get()) body->velocity += dir * moveSpeed;
    }
    if (auto* anim = _animator.Get()) anim->SetBool("Run", h != 0.0f || v != 0.0f);
}

}  // namespace game
