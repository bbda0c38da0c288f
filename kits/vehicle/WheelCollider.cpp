/*
 * Answers a wheel's world pose by asking the nearest vehicle up the parent chain.
 */
#include "kits/vehicle/WheelCollider.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/GameObject.h"
#include "kits/vehicle/VehicleController.h"

namespace kits {

void WheelCollider::Bind(engine::BindingRegistry& r) {
    r.Type<WheelCollider>().Field("wheelIndex", &WheelCollider::wheelIndex);
}

std::optional<engine::Pose> WheelCollider::GetWorldPose() const {
    // Starts at this object and stops at the first vehicle found, even if that one returns nothing
    // for the index.
    for (const engine::GameObject* g = &gameObject(); g != nullptr; g = g->parent())
        if (const auto* vehicle = g->GetComponent<VehicleController>())
            return vehicle->WheelWorldPose(wheelIndex);
    return std::nullopt;
}

}  // namespace kits
