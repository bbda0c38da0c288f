#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "kits/vehicle/MobileController.h"

namespace kits {

/// The vehicle kit's global settings, on the kit's surviving object: the mobile control mode every
/// vehicle's touch input follows. Reach it with VehicleSettings::Of(engine).
class VehicleSettings : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "VehicleSettings";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);
    MobileController mobileController = MobileController::TouchScreen;
    /// The driving controls mirrored for the left hand: pedals bottom left, steering bottom right.
    bool leftHanded = false;

    /// The settings of `engine`, created with the kit's object on first use.
    static VehicleSettings& Of(engine::Engine& engine);
};

}  // namespace kits
