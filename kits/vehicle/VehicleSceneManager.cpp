/*
 * Finds or builds the surviving object that carries both the vehicle kit's manager and its
 * settings, so whichever is asked for first brings the other into being with it.
 */
#include "kits/vehicle/VehicleSceneManager.h"

#include "engine/bindings/Bindings.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSettings.h"

namespace kits {

engine::GameObject& VehicleKitObject(engine::Engine& engine) {
    // The first living root with this name is taken; a dead one is passed over, so a destroyed kit
    // object is replaced on the next call.
    for (auto& root : engine.survivors().roots())
        if (root->IsAlive() && root->name() == "VehicleKit") return *root;
    engine::GameObject* kit = nullptr;
    engine.Build([&] {
        kit = &engine.survivors().CreateObject("VehicleKit");
        kit->AddComponent<VehicleSceneManager>();
        kit->AddComponent<VehicleSettings>();
    });
    return *kit;
}

void VehicleSceneManager::RegisterPlayerVehicle(VehicleController& vehicle) {
    activePlayerVehicle = vehicle;
}

VehicleSceneManager& VehicleSceneManager::Of(engine::Engine& engine) {
    return *VehicleKitObject(engine).GetComponent<VehicleSceneManager>();
}

VehicleSettings& VehicleSettings::Of(engine::Engine& engine) {
    return *VehicleKitObject(engine).GetComponent<VehicleSettings>();
}

void VehicleSceneManager::Bind(engine::BindingRegistry& r) {
    r.Type<VehicleSceneManager>().Field("activePlayerVehicle", &VehicleSceneManager::activePlayerVehicle);
}

}  // namespace kits
