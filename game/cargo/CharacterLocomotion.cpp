/*
 * Turns joystick input into character movement and animator values. Awake fills the references and
 * Start fixes the walking axes from the camera, after which each Update either walks the character
 * or just drops it, then feeds the animator. Walking uses the axes stored at Start, while the
 * strafing animation reads the camera's rotation afresh each frame, so the two can differ once the
 * camera turns.
 */
#include "game/cargo/CharacterLocomotion.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/cargo/Steering.h"

namespace game {

void CharacterLocomotion::Bind(engine::BindingRegistry& r) {
    using C = CharacterLocomotion;
    r.Type<CharacterLocomotion>()
        .Field("animator", &C::animator)
        .Field("characterController", &C::characterController)
        .Field("walkSpeed", &C::walkSpeed)
        .Field("characterVisual", &C::characterVisual)
        .Field("lookToMovementDirection", &C::lookToMovementDirection)
        .Field("moveJoystick", &C::moveJoystick)
        .Field("movementThreshold", &C::movementThreshold)
        .Field("canStrafe", &C::canStrafe)
        .Field("forwardAnimationVar", &C::forwardAnimationVar)
        .Field("strafeAnimationVar", &C::strafeAnimationVar)
        .Field("mag", &C::mag)
        .Field("camTransform", &C::camTransform)
        .Field("forward", &C::forward)
        .Field("strafe", &C::strafe);
}

void CharacterLocomotion::Awake() {
    // A mover or visual already assigned is kept; only empty handles are filled from this object.
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
    if (!characterVisual) characterVisual = gameObject();
    if (engine::Camera* camera = engine::Camera::Main(engine())) camTransform = camera->gameObject();
}

void CharacterLocomotion::Start() {
    if (auto* mover = characterController.Get()) mover->SetDetectCollisions(false);
    engine::Camera* camera = engine::Camera::Main(engine());
    RecalculateCamera(camera != nullptr ? &camera->gameObject() : nullptr);
}

void CharacterLocomotion::RecalculateCamera(engine::GameObject* camera) {
    // The handle is replaced even by null, which also sends RelativeAnimations to its world-axis
    // branch.
    camTransform = camera;
    if (camera == nullptr) {
        fwd = {0, 0, 1};
        right = {1, 0, 0};
        return;
    }
    fwd = steering::Normalised(steering::Flat(camera->forward()));
    right = steering::ClockwiseQuarterTurn(fwd);
}

void CharacterLocomotion::Update() {
    kits::Joystick* stick = moveJoystick.Get();
    const float h = stick != nullptr ? stick->Horizontal() : 0.0f;
    const float v = stick != nullptr ? stick->Vertical() : 0.0f;
    // This is the squared stick length, capped at 1. With the default threshold of 0.1, a push of
    // 0.3 gives 0.09 and does not walk, while 0.4 gives 0.16 and does.
    mag = std::min(h * h + v * v, 1.0f);
    // Strafing overrides the facing option by clearing it, so switching canStrafe off later does
    // not bring the turning back.
    if (canStrafe) lookToMovementDirection = false;
    if (mag >= movementThreshold) {
        MovementAndRotation(h, v);
    } else if (auto* mover = characterController.Get()) {
        mover->Move({0.0f, -9.8f, 0.0f});  // a fixed drop, whatever the frame time
    }
    if (auto* anim = animator.Get()) {
        if (canStrafe)
            RelativeAnimations(h, v);
        else
            anim->SetFloat(forwardAnimationVar, mag);
    }
}

void CharacterLocomotion::MovementAndRotation(float h, float v) {
    const auto dt = static_cast<float>(time().deltaTime());
    const glm::vec3 d = (right * h + fwd * v) * walkSpeed * dt;
    // Only the direction is taken from d, so a gentle push walks as fast as a full one. At
    // walkSpeed 3 and a 0.02 s frame the step is 0.06 units along and 0.588 down.
    const glm::vec3 n = steering::Normalised(d);
    if (auto* mover = characterController.Get())
        mover->Move({n.x * walkSpeed * dt, -9.8f * walkSpeed * dt, n.z * walkSpeed * dt});
    engine::GameObject* visual = characterVisual.Get();
    if (lookToMovementDirection && visual != nullptr) {
        // The visual's present forward y goes into the new facing, so a tilted visual is not
        // levelled outright.
        const glm::vec3 facing(n.x, visual->forward().y, n.z);
        if (glm::dot(facing, facing) > 1e-10f) visual->SetRotation(steering::LookRotation(facing));
    }
}

void CharacterLocomotion::RelativeAnimations(float h, float v) {
    if (engine::GameObject* camera = camTransform.Get()) {
        // Uses the camera's up axis rather than its forward: on a camera pitched steeply down, up
        // still flattens to a clear heading.
        cameraForward = steering::Normalised(steering::Flat(camera->rotation() * glm::vec3(0, 1, 0)));
        move = cameraForward * v + camera->right() * h;
    } else {
        move = glm::vec3(0, 0, 1) * v + glm::vec3(1, 0, 0) * h;
    }
    // Shortens but never lengthens: perpendicular inputs of 1 and 1 give about 1.41 and come down
    // to 1, while a half push stays at 0.5.
    if (glm::length(move) > 1.0f) move = steering::Normalised(move);
    MoveAnims(move);
}

void CharacterLocomotion::MoveAnims(const glm::vec3& movement) {
    input = movement;
    // The inverse rotation takes the world vector into the character's own axes: facing world +x
    // and moving along +x gives z = 1 and x = 0, so the forward target below is 2 and the strafe
    // target 0.
    const glm::vec3 local = glm::inverse(gameObject().rotation()) * input;
    forward = local.z;
    strafe = local.x;
    if (auto* anim = animator.Get()) {
        const auto dt = static_cast<float>(time().deltaTime());
        anim->SetFloat(forwardAnimationVar, forward * 2.0f, 0.01f, dt);
        anim->SetFloat(strafeAnimationVar, strafe * 2.0f, 0.01f, dt);
    }
}

}  // namespace game
