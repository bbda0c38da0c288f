/*
 * Makes the mobile control mode and the left-handed layout reachable by field name through the
 * binding registry.
 */
#include "kits/vehicle/VehicleSettings.h"

#include "engine/bindings/Bindings.h"

namespace kits {

void VehicleSettings::Bind(engine::BindingRegistry& r) {
    r.Type<VehicleSettings>()
        .Field("mobileController", &VehicleSettings::mobileController)
        .Field("leftHanded", &VehicleSettings::leftHanded);
}

}  // namespace kits
