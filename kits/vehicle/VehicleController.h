#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "kits/vehicle/Drivetrain.h"
#include "kits/vehicle/VehicleInput.h"
#include "kits/vehicle/WheelSettings.h"

class btRaycastVehicle;

namespace kits {

class WheelRaycaster;

/// One drivable vehicle on Bullet's raycast vehicle: its wheels and suspension, its engine and
/// automatic gearbox (see Drivetrain), its fuel and the player-control flag. Needs a Rigidbody on its
/// object (the chassis) and a physics world in the engine; without either it logs one error and
/// only keeps its engine and fuel state.
///
/// The engine starts after `engineStartUpTime` and idles at `minEngineRPM`; while it runs and fuel
/// consumption is on, every physics step burns (engineRPM / 10000) × fuelConsumptionRate × step
/// seconds. The tank stays within 0..fuelTankCapacity (100 counts as full); at 0 the engine stops and
/// gives no throttle. `input` drives the vehicle only while `canControl` is set; without control the
/// vehicle rolls on with no throttle, no brake and straight wheels. Main thread; physics at FixedUpdate.
class VehicleController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "VehicleController";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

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
    /// km/h along the vehicle's forward axis (negative backwards), as of the last physics step.
    float speed = 0.0f;
    /// Seconds from StartEngine to a running engine.
    float engineStartUpTime = 0.5f;

    /// What the driver asks for; written by input sources, read at each physics step.
    VehicleInput input;
    /// One-handed driving: when the driver lets go of the gas while rolling forward faster than
    /// `cruiseMinSpeed`, the vehicle holds the speed it had then, on the gas by itself, until the
    /// brake is touched (or reverse asked); pressing the gas again drives as usual and letting go
    /// holds the new speed.
    bool cruiseControl = false;
    float cruiseMinSpeed = 8.0f;
    /// The speed being held, km/h, while cruising; 0 when not.
    float cruiseSpeed() const { return m_cruising ? m_cruiseSpeed : 0.0f; }

    // Driving, tuned for a loaded heavy truck (see TruckTemplates).
    std::vector<WheelSettings> wheels;
    /// Peak engine torque, N·m.
    float maxEngineTorque = 900.0f;
    /// km/h in top gear at maxEngineRPM.
    float topSpeed = 90.0f;
    /// Total service-brake force at full pedal, newtons.
    float maxBrakeForce = 26000.0f;
    /// Rolling resistance as a share of the weight, applied while coasting.
    float rollingResistance = 0.012f;
    /// Air drag: force = airDrag × speed², newtons at m/s.
    float airDrag = 3.0f;
    /// Steering lock at walking pace, degrees; it narrows to `highSpeedSteerShare` of that at top speed.
    float maxSteerAngle = 24.0f;
    float highSpeedSteerShare = 0.3f;
    /// How fast the wheels turn towards the asked-for angle, degrees per second.
    float steerSpeed = 90.0f;
    float suspensionRestLength = 0.35f;
    /// Spring rate per unit of vehicle mass (Bullet's convention).
    float suspensionStiffness = 25.0f;
    float suspensionCompression = 3.0f;
    float suspensionDamping = 4.5f;
    float frictionSlip = 1.2f;
    float rollInfluence = 0.05f;
    Drivetrain drivetrain;

    /// Starts a stopped engine after the start-up delay; does nothing while it runs or is starting.
    void StartEngine();
    /// Stops the engine at once (and cancels a start in progress).
    void KillEngine();
    bool engineStarting() const { return m_starting; }
    /// The gear in use: 1.. forward, -1 reverse.
    int currentGear() const { return drivetrain.gear(); }
    /// Wheels whose rays touch the ground, as of the last step.
    int wheelsOnGround() const;
    /// World pose of simulated wheel `index` (its centre, turned by steering and spin) as Bullet placed
    /// it in its last step, or nothing while the vehicle is not simulated or has no such wheel.
    std::optional<engine::Pose> WheelWorldPose(int index) const;
    /// The position of WheelWorldPose alone.
    std::optional<glm::vec3> WheelWorldPosition(int index) const;
    /// Wheelbase of the steered to the other wheels, metres (for steering geometry).
    float wheelBase() const;
    /// The steering lock at the current speed, degrees.
    float steerLockNow() const;
    /// Degrees the front wheels stand turned this moment (positive right): where the steering has got
    /// to on its way to what the input asks, as the screen shows the wheels.
    float steerAngle() const { return m_steerAngle; }
    /// How a wheel stands, as of the last physics step: its steering angle about the vehicle's up
    /// axis and how far it has rolled about its axle (forward positive), radians. Zeros for a wheel
    /// index out of range or before the vehicle is on the physics world.
    struct WheelPose {
        float steer = 0.0f;
        float spin = 0.0f;
    };
    WheelPose wheelPose(size_t index) const;

    /// Everything that makes the vehicle stand and move as it does at one instant: its pose and
    /// velocities, the wheels' steering and spin, the engine, the gearbox and the fuel. Plain data
    /// of fixed size, cheap to keep many of.
    struct State {
        static constexpr size_t kMaxWheels = 8;
        engine::Pose pose;
        glm::vec3 velocity{0.0f};
        glm::vec3 angularVelocity{0.0f};
        float steerAngle = 0;  // degrees, as the wheels stand
        std::array<float, kMaxWheels> wheelSpin{};
        float fuelTank = 0;
        float engineRPM = 0;
        bool engineRunning = false;
        Drivetrain::State drivetrain;
    };
    /// The vehicle as of the last physics step.
    State CaptureState() const;
    /// Puts the vehicle back as `state` holds it: the body is moved there with those velocities at
    /// once (before the next step), a start in progress is dropped, and the engine runs or stands as
    /// it did then. The player-control flag and the input are left alone.
    void RestoreState(const State& state);

    VehicleController();
    ~VehicleController() override;
    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine StartEngineDelayed();
    void BurnFuel(double dt);
    bool EnsureVehicle();
    void DropVehicle();
    void Drive(double dt);
    /// Cruise: takes over the gas in `in` while it holds a speed.
    void HoldCruise(VehicleInput& in, float step);

    bool m_starting = false;
    engine::RoutineId m_startRoutine = 0;
    std::unique_ptr<WheelRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    uint64_t m_bodySerial = 0;
    float m_steerAngle = 0;  // degrees, as the wheels stand
    bool m_cruising = false;
    float m_cruiseSpeed = 0;       // km/h
    float m_cruiseIntegral = 0;    // the holding throttle's memory of the slope it is on
    float m_lastThrottle = 0;
    bool m_reportedMissing = false;
};

}  // namespace kits
