#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/CharacterController.h"
#include "kits/input/Joystick.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// Walks an on-foot character with a joystick, relative to the heading the main camera had when the
/// scene started, on a capsule character mover, and feeds its animation controller. A stick pushed so
/// that h² + v² (no square root) reaches `movementThreshold` walks the character at `walkSpeed` in the
/// stick's direction, pressing it down at 9.8 × `walkSpeed` units a second, and turns `characterVisual`
/// to face the way it walks; a weaker stick only drops it by a fixed 9.8 units that frame. In strafing
/// mode the visual never turns and "Forward"/"Strafe" follow twice the camera-relative stick in the
/// character's own axes, damped over 0.01 s. Main thread; acts every frame while active.
class CharacterLocomotion : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterLocomotion";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::CharacterController> characterController;
    float walkSpeed = 3.0f;
    engine::Handle<engine::GameObject> characterVisual;
    bool lookToMovementDirection = true;
    engine::Handle<kits::Joystick> moveJoystick;
    float movementThreshold = 0.1f;
    bool canStrafe = false;
    std::string forwardAnimationVar = "Forward";
    std::string strafeAnimationVar = "Strafe";
    // Working state.
    float mag = 0.0f;
    engine::Handle<engine::GameObject> camTransform;
    glm::vec3 fwd{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 input{0.0f};
    glm::vec3 move{0.0f};
    glm::vec3 cameraForward{0.0f};
    float forward = 0.0f;
    float strafe = 0.0f;

    /// Takes the camera's heading: `fwd` is its forward axis flattened and normalised, `right` that
    /// turned 90° clockwise seen from above. Without a camera the world's +z and +x.
    void RecalculateCamera(engine::GameObject* camera);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void MovementAndRotation(float h, float v);
    void RelativeAnimations(float h, float v);
    void MoveAnims(const glm::vec3& movement);
};

}  // namespace game
