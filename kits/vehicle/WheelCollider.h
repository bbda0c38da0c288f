#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {
class BindingRegistry;
}

namespace kits {

class VehicleController;

/// Names one simulated wheel of the VehicleController on this object or a parent, so that things
/// placed at the wheel (its visible tyre) can follow it. The wheel itself is simulated by the vehicle
/// (a ray-cast suspension); this component only reports where it is. Main thread only.
class WheelCollider : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WheelCollider";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    /// Index into the vehicle's `wheels`.
    int wheelIndex = 0;

    /// World position and rotation of the simulated wheel as of the last physics step, or nothing
    /// while the vehicle is not simulated (no physics world, no such wheel).
    std::optional<engine::Pose> GetWorldPose() const;
    /// The position alone of GetWorldPose, without working out the rotation.
    std::optional<glm::vec3> GetWorldPosition() const;
    /// The VehicleController on this object or the nearest parent with one, or nullptr. Found on the
    /// first call and again only once that one is gone.
    VehicleController* vehicle() const;

private:
    mutable engine::Handle<VehicleController> m_vehicle;
};

}  // namespace kits
