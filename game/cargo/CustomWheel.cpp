#include "game/cargo/CustomWheel.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/GameObject.h"
#include "kits/vehicle/WheelCollider.h"

namespace game {

void CustomWheel::Bind(engine::BindingRegistry& r) {
    r.Type<CustomWheel>().Field("wheel", &CustomWheel::wheel);
}

void CustomWheel::FixedUpdate() {
    kits::WheelCollider* collider = m_collider.Get();
    if (collider == nullptr) m_collider = collider = GetComponent<kits::WheelCollider>();
    ApplyLocalPositionToVisuals(collider);
}

void CustomWheel::ApplyLocalPositionToVisuals(kits::WheelCollider* collider) {
    if (collider == nullptr || collider->gameObject().childCount() == 0) return;
    // Only the tyre's place follows the wheel: its own rotation is left to the model.
    const auto position = collider->GetWorldPosition();
    engine::GameObject* visual = wheel.Get();
    if (position && visual != nullptr) visual->SetPosition(*position);
}

}  // namespace game
