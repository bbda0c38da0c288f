#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/ReservedArea.h"
#include "kits/vehicle/VehicleSettings.h"

namespace engine {
class GameObject;
}

namespace kits {

/// On the driving canvas: while it shows, the canvas layout keeps its cards and control rows clear
/// of the driving HUD that is drawn over it (DrivingLayout, in the vehicle kit's mobile-control
/// mode of the moment): the controls, and the speedometer and the minimap unless `readoutsGiveWayTo`
/// is active (a message card they make way for, which may then lie where they were). The read-outs
/// also give way to control rows that find no room beside them. Main thread.
class DrivingControlsArea : public engine::ReservedArea {
public:
    static constexpr std::string_view kTypeName = "DrivingControlsArea";
    std::string_view TypeName() const override { return kTypeName; }
    engine::Handle<engine::GameObject> readoutsGiveWayTo;

    /// Whether the speedometer and the minimap show this frame.
    bool ReadoutsShown() const;
    void Reserve(glm::vec2 canvas, std::vector<engine::UiRect>& out,
                 std::vector<engine::UiRect>& yielding) const override;

private:
    // The settings the control mode comes from, found once: the canvas asks every frame.
    mutable engine::Handle<VehicleSettings> m_settings;
};

}  // namespace kits
