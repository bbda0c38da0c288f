/*
 * Tells the canvas layout which rectangles the driving HUD takes up. Reserve finds the control
 * mode, has DrivingLayout compute the HUD for this canvas, and passes the controls on as fixed
 * areas and the read-outs as yielding ones.
 */
#include "kits/input/DrivingControlsArea.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "kits/input/DrivingLayout.h"
#include "kits/vehicle/VehicleSettings.h"

namespace kits {

bool DrivingControlsArea::ReadoutsShown() const {
    const engine::GameObject* card = readoutsGiveWayTo.Get();
    return card == nullptr || !card->activeInHierarchy();
}

void DrivingControlsArea::Reserve(glm::vec2 canvas, std::vector<engine::UiRect>& out,
                                  std::vector<engine::UiRect>& yielding) const {
    // Looked up, not created: the layout pass must not add objects.
    const VehicleSettings* settings = m_settings.Get();
    // Runs again on each call until settings are found; meanwhile the touch-screen mode below
    // applies. The handle is mutable because Reserve is const.
    if (settings == nullptr) {
        m_settings = engine::Handle<VehicleSettings>(
            dynamic_cast<VehicleSettings*>(engine().FindComponentByType(VehicleSettings::kTypeName)));
        settings = m_settings.Get();
    }
    const MobileController mode = settings != nullptr ? settings->mobileController : MobileController::TouchScreen;
    const DrivingLayout hud = DrivingLayout::For(canvas, mode, settings != nullptr && settings->leftHanded);
    hud.Controls(mode, out);
    if (ReadoutsShown()) hud.Readouts(yielding);
}

}  // namespace kits
