/*
 * Keeps two driving switches in the saved store and copies them outward from there. The toggles
 * only flip the stored number and then call Update, which reads it back and sets the ticks, the
 * vehicle settings and the active truck. As no copy is held here, several instances of the
 * component stay in agreement.
 */
#include "game/core/DrivingAssists.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/SoundMngr.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/VehicleSettings.h"

namespace game {

namespace {

// An empty handle is skipped, and SetActive runs only on a real change, since this is called every
// frame.
void ShowTick(const engine::Handle<engine::GameObject>& tick, bool on) {
    if (engine::GameObject* g = tick.Get(); g != nullptr && g->activeSelf() != on) g->SetActive(on);
}
}

bool DrivingAssists::cruiseOn() const {
    return engine().store().GetInt(keys::kCruiseControl) == 1;
}

void DrivingAssists::ToggleCruise() {
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
    // Any stored value other than 1 counts as off, so the first toggle writes 1 and the next 0.
    store().SetInt(keys::kCruiseControl, cruiseOn() ? 0 : 1);
    Update();
}

bool DrivingAssists::leftHandedOn() const {
    return engine().store().GetInt(keys::kLeftHanded) == 1;
}

void DrivingAssists::ToggleLeftHanded() {
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
    store().SetInt(keys::kLeftHanded, leftHandedOn() ? 0 : 1);
    Update();
}

// Sets the ticks as soon as the panel is enabled, without waiting for its next frame.
void DrivingAssists::OnEnable() {
    Update();
}

void DrivingAssists::Update() {
    const bool on = cruiseOn();
    ShowTick(cruiseSelection, on);
    const bool left = leftHandedOn();
    ShowTick(leftHandedSelection, left);
    kits::VehicleSettings& settings = kits::VehicleSettings::Of(engine());
    if (settings.leftHanded != left) settings.leftHanded = left;
    // Looked up anew each frame, so a truck that becomes active later also gets the setting; with
    // no active truck the step is skipped.
    if (kits::VehicleController* truck = kits::VehicleSceneManager::Of(engine()).activePlayerVehicle.Get())
        truck->cruiseControl = on;
}

void DrivingAssists::Bind(engine::BindingRegistry& r) {
    using D = DrivingAssists;
    r.Type<D>()
        .Field("cruiseSelection", &D::cruiseSelection)
        .Field("leftHandedSelection", &D::leftHandedSelection)
        .Getter<D>("cruiseOn", [](D& d) { return d.cruiseOn(); })
        .Getter<D>("leftHandedOn", [](D& d) { return d.leftHandedOn(); })
        .Op("ToggleCruise", &D::ToggleCruise)
        .Op("ToggleLeftHanded", &D::ToggleLeftHanded);
}

}  // namespace game
