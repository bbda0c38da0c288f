/*
 * Translates a saved integer into the vehicle kit's controller mode.
 */
#include "game/core/ControlType.h"

#include "engine/core/Engine.h"
#include "kits/vehicle/VehicleSettings.h"

namespace game {

void ApplyControlType(engine::Engine& engine, int controlType) {
    // Held by reference so that the assignment below changes the engine's own settings; a copy
    // would be lost on return.
    auto& settings = kits::VehicleSettings::Of(engine);
    switch (controlType) {
        case 0:
            settings.mobileController = kits::MobileController::SteeringWheel;
            break;
        case 1:
            settings.mobileController = kits::MobileController::TouchScreen;
            break;
        case 2:
            settings.mobileController = kits::MobileController::Gyro;
            break;
        default:
            break;
    }
}

}  // namespace game
