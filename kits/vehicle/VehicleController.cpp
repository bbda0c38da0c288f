#include "kits/vehicle/VehicleController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace kits {

void VehicleController::Awake() {
    if (isPlayerVehicle) VehicleSceneManager::Of(engine()).RegisterPlayerVehicle(*this);
    if (runEngineAtAwake) StartEngine();
}

void VehicleController::StartEngine() {
    if (engineRunning || m_starting || fuelTank <= 0.0f) return;
    if (!gameObject().activeInHierarchy()) {
        // A hidden vehicle has no routines; it comes to life with a running engine when the start
        // is asked for before it is shown.
        engineRunning = true;
        engineRPM = minEngineRPM;
        return;
    }
    m_starting = true;
    m_startRoutine = StartCoroutine(StartEngineDelayed());
}

engine::Routine VehicleController::StartEngineDelayed() {
    co_await engine::WaitForSeconds(engineStartUpTime);
    m_starting = false;
    m_startRoutine = 0;
    if (fuelTank <= 0.0f) co_return;
    engineRunning = true;
    engineRPM = std::max(engineRPM, minEngineRPM);
}

void VehicleController::KillEngine() {
    if (m_startRoutine != 0) StopCoroutine(m_startRoutine);
    m_startRoutine = 0;
    m_starting = false;
    engineRunning = false;
    engineRPM = 0.0f;
}

void VehicleController::OnDisable() {
    // Hiding the vehicle drops its start-up routine; the start is not lost, only finished at once.
    if (m_starting) {
        m_starting = false;
        m_startRoutine = 0;
        if (fuelTank > 0.0f) {
            engineRunning = true;
            engineRPM = minEngineRPM;
        }
    }
}

void VehicleController::FixedUpdate() {
    if (engineRunning) engineRPM = std::max(engineRPM, minEngineRPM);
    BurnFuel(time().fixedDeltaTime());
}

void VehicleController::BurnFuel(double dt) {
    if (!useFuelConsumption || !engineRunning) return;
    fuelTank -= static_cast<float>(engineRPM / 10000.0 * fuelConsumptionRate * dt);
    fuelTank = std::clamp(fuelTank, 0.0f, fuelTankCapacity);
    if (fuelTank <= 0.0f) KillEngine();
}

}  // namespace kits
