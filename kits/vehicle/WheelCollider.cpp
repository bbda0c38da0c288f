/*
 * Finds the vehicle a wheel belongs to by walking up the object hierarchy, then forwards pose and
 * position queries to it with the wheel's index.
 */
#include "kits/vehicle/WheelCollider.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/GameObject.h"
#include "kits/vehicle/VehicleController.h"

namespace kits {

void WheelCollider::Bind(engine::BindingRegistry& r) {
    r.Type<WheelCollider>().Field("wheelIndex", &WheelCollider::wheelIndex);
}

VehicleController* WheelCollider::vehicle() const {
    // A remembered vehicle that is gone reads as null here, which starts a new walk. A walk that
    // finds none stores nothing, so the next call searches again.
    if (VehicleController* found = m_vehicle.Get()) return found;
    for (const engine::GameObject* g = &gameObject(); g != nullptr; g = g->parent())
        if (auto* found = g->GetComponent<VehicleController>()) {
            m_vehicle = found;
            return found;
        }
    return nullptr;
}

std::optional<engine::Pose> WheelCollider::GetWorldPose() const {
    const VehicleController* v = vehicle();
    return v != nullptr ? v->WheelWorldPose(wheelIndex) : std::nullopt;
}

std::optional<glm::vec3> WheelCollider::GetWorldPosition() const {
    const VehicleController* v = vehicle();
    return v != nullptr ? v->WheelWorldPosition(wheelIndex) : std::nullopt;
}

}  // namespace kits
