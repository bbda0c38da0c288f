#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "kits/input/Joystick.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// Runs an animal with a joystick by pushing its rigid body. At every physics step the stick is read
/// against the main camera as it stands then (forward flattened, right axis), the animal turns part
/// of the way (`rotationSpeed` × step of the remaining angle) towards that direction, and
/// `moveSpeed` is added to its velocity as an instant change whatever its mass or how far the stick is
/// pushed; the body's drag and friction bound its speed. "Run" on `_animator` says whether the stick
/// is off centre. A released stick gives no push and keeps the rotation. Main thread; acts while active.
class CowController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CowController";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    float moveSpeed = 1.0f;
    float rotationSpeed = 5.0f;
    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<kits::Joystick> JoyStick;
    engine::Handle<engine::Animator> _animator;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
