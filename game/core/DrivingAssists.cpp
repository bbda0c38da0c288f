#include "game/core/DrivingAssists.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/gameplay/SoundMngr.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace game {

namespace {
constexpr const char* kCruiseKey = "CruiseControl";
}

bool DrivingAssists::cruiseOn() const {
    return engine().store().GetInt(kCruiseKey) == 1;
}

void DrivingAssists::ToggleCruise() {
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
    store().SetInt(kCruiseKey, cruiseOn() ? 0 : 1);
    Update();
}

void DrivingAssists::OnEnable() {
    Update();
}

void DrivingAssists::Update() {
    const bool on = cruiseOn();
    if (engine::GameObject* tick = cruiseSelection.Get(); tick != nullptr && tick->activeSelf() != on)
        tick->SetActive(on);
    if (kits::VehicleController* truck = kits::VehicleSceneManager::Of(engine()).activePlayerVehicle.Get())
        truck->cruiseControl = on;
}

void DrivingAssists::Bind(engine::BindingRegistry& r) {
    using D = DrivingAssists;
    r.Type<D>()
        .Field("cruiseSelection", &D::cruiseSelection)
        .Getter<D>("cruiseOn", [](D& d) { return d.cruiseOn(); })
        .Op("ToggleCruise", &D::ToggleCruise);
}

}  // namespace game
