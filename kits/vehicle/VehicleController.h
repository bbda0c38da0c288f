#pragma once

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace kits {

/// One drivable vehicle: its engine, fuel and the player-control flag. The engine starts after a short
/// start-up delay and idles at `minEngineRPM`; while it runs and fuel consumption is on, every
/// physics step burns (engineRPM / 10000) × fuelConsumptionRate × step seconds. The tank stays within
/// 0..fuelTankCapacity (100 counts as full); at 0 the engine stops and gives no throttle. Player input
/// drives the vehicle only while `canControl` is set.
class VehicleController : public engine::Component {
public:
    std::string_view TypeName() const override { return "VehicleController"; }

    bool canControl = true;
    bool engineRunning = false;
    bool runEngineAtAwake = true;
    /// Registers with the kit's scene manager as the player's vehicle when it wakes.
    bool isPlayerVehicle = true;
    float fuelTank = 100.0f;
    float fuelTankCapacity = 100.0f;
    float fuelConsumptionRate = 1.0f;
    bool useFuelConsumption = true;
    float engineRPM = 0.0f;
    float minEngineRPM = 800.0f;
    float maxEngineRPM = 7000.0f;
    /// km/h along the vehicle's forward axis.
    float speed = 0.0f;
    /// Seconds from StartEngine to a running engine.
    float engineStartUpTime = 0.5f;

    /// Starts a stopped engine after the start-up delay; does nothing while it runs or is starting.
    void StartEngine();
    /// Stops the engine at once (and cancels a start in progress).
    void KillEngine();
    bool engineStarting() const { return m_starting; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    engine::Routine StartEngineDelayed();
    void BurnFuel(double dt);

    bool m_starting = false;
    engine::RoutineId m_startRoutine = 0;
};

}  // namespace kits
