/*
 * Simulates a drivable vehicle as a Bullet raycast vehicle attached to the object's Rigidbody. At
 * each physics step FixedUpdate runs Drive, which builds the Bullet vehicle on demand, turns the
 * driver's input into engine force, brake and steering per wheel, and takes the engine speed from
 * the drivetrain model; BurnFuel then charges the tank for that speed and kills the engine when it
 * is empty. Starting goes through a delayed coroutine that killing or hiding the vehicle cuts
 * short. CaptureState and RestoreState copy the motion, engine, gearbox and fuel out and back for
 * a rewind.
 */
#include "kits/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/WheelRaycaster.h"

namespace kits {

namespace {
constexpr float kDegToRad = 3.14159265f / 180.0f;
}

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members own, and deleting those needs the full types.
VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
    DropVehicle();
}

void VehicleController::Awake() {
    if (isPlayerVehicle) VehicleSceneManager::Of(engine()).RegisterPlayerVehicle(*this);
    if (runEngineAtAwake) StartEngine();
}

// Ignored while the engine runs, while a start is pending or with an empty tank, so repeated calls
// never stack up routines.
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
    // The pending start is cleared before the fuel check, so a start that fails for lack of fuel
    // can be asked for again, and KillEngine will not try to stop a routine that has already
    // finished.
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
    DropVehicle();
}

void VehicleController::OnDestroy() {
    DropVehicle();
}

void VehicleController::FixedUpdate() {
    const double dt = time().fixedDeltaTime();
    // Lifts the engine to idle even when Drive returns early, so a running engine without a
    // simulated vehicle still burns fuel at idle or above.
    if (engineRunning) engineRPM = std::max(engineRPM, minEngineRPM);
    Drive(dt);
    BurnFuel(dt);
}

void VehicleController::BurnFuel(double dt) {
    // The level stays within the tank whoever wrote it (a refill sets 100 whatever the capacity).
    fuelTank = std::clamp(fuelTank, 0.0f, std::max(fuelTankCapacity, 0.0f));
    if (!useFuelConsumption || !engineRunning) return;
    // At 800 rpm, rate 1 and a 0.02 s step this takes 800 / 10000 × 1 × 0.02 = 0.0016 units, or
    // 0.08 a second.
    fuelTank -= static_cast<float>(engineRPM / 10000.0 * fuelConsumptionRate * dt);
    fuelTank = std::clamp(fuelTank, 0.0f, std::max(fuelTankCapacity, 0.0f));
    if (fuelTank <= 0.0f) KillEngine();
}

int VehicleController::wheelsOnGround() const {
    if (!m_vehicle) return 0;
    int n = 0;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i)
        if (m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

std::optional<engine::Pose> VehicleController::WheelWorldPose(int index) const {
    // The index is checked here because Bullet guards it with no more than an assertion.
    if (!m_vehicle || index < 0 || index >= m_vehicle->getNumWheels()) return std::nullopt;
    // Bullet places every wheel at the start of each of its vehicle updates (and when one is added).
    const btTransform& t = m_vehicle->getWheelInfo(index).m_worldTransform;
    const btVector3& p = t.getOrigin();
    const btQuaternion q = t.getRotation();
    // glm's quaternion constructor takes w first, unlike Bullet's x, y, z, w order.
    return engine::Pose{{p.x(), p.y(), p.z()}, glm::quat(q.w(), q.x(), q.y(), q.z())};
}

std::optional<glm::vec3> VehicleController::WheelWorldPosition(int index) const {
    if (!m_vehicle || index < 0 || index >= m_vehicle->getNumWheels()) return std::nullopt;
    const btVector3& p = m_vehicle->getWheelInfo(index).m_worldTransform.getOrigin();
    return glm::vec3(p.x(), p.y(), p.z());
}

// Distance between the mean z of the steered wheels and the mean z of the rest: steered at 3 and
// others at -1 and -2 give 3 - (-1.5) = 4.5 m. When either group is empty there is nothing to
// measure, and 3 m is returned.
float VehicleController::wheelBase() const {
    float front = 0, rear = 0;
    int nf = 0, nr = 0;
    for (const WheelSettings& w : wheels) {
        if (w.steered) {
            front += w.position.z;
            ++nf;
        } else {
            rear += w.position.z;
            ++nr;
        }
    }
    if (nf == 0 || nr == 0) return 3.0f;
    return std::fabs(front / static_cast<float>(nf) - rear / static_cast<float>(nr));
}

float VehicleController::steerLockNow() const {
    // With a lock of 24 degrees, a top speed of 90 km/h and a share of 0.3, 45 km/h gives 24 × (1
    // - 0.5 × 0.7) = 15.6 degrees, and 90 km/h or more gives 7.2. The floor of 1 keeps a zero top
    // speed from dividing by zero.
    const float share = std::clamp(std::fabs(speed) / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
    return maxSteerAngle * (1.0f - share * (1.0f - highSpeedSteerShare));
}

// Detaches the vehicle from the world before freeing it, so the world keeps no pointer to a dead
// action. The raycaster goes last because the vehicle holds a raw pointer to it. Calling this with
// no vehicle does nothing harmful, which lets disable, destroy and the destructor all use it.
void VehicleController::DropVehicle() {
    if (m_vehicle) {
        if (auto* world = engine::PhysicsWorld::Of(engine())) world->DetachAction(*m_vehicle);
    }
    m_vehicle.reset();
    m_raycaster.reset();
    m_bodySerial = 0;
}

// Returns true when a Bullet vehicle matching the current body is ready. A missing part is logged
// once per controller, though the check is repeated at the next step.
bool VehicleController::EnsureVehicle() {
    auto* rb = GetComponent<engine::Rigidbody>();
    auto* world = engine::PhysicsWorld::Of(engine());
    if (rb == nullptr || world == nullptr || wheels.empty()) {
        if (!m_reportedMissing)
            log().LogError("VehicleController on \"" + gameObject().name() + "\" cannot drive: " +
                           (rb == nullptr      ? "no Rigidbody on it"
                            : world == nullptr ? "the engine has no physics world"
                                               : "no wheels set"));
        m_reportedMissing = true;
        return false;
    }
    const engine::PhysicsWorld::BodyRef body = world->BodyOf(*rb);
    if (body.body == nullptr) return false;
    // A changed serial means the vehicle was built for another body, so it is dropped and rebuilt
    // around the new one.
    if (m_vehicle && body.serial == m_bodySerial) return true;
    DropVehicle();
    m_raycaster = std::make_unique<WheelRaycaster>(*world, *body.body);
    // Suspension and friction settings are read at build time; changing the fields later has no
    // effect until the vehicle is rebuilt, for instance after it was disabled.
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionDamping;
    tuning.m_frictionSlip = frictionSlip;
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f;
    // A heavy truck: the default cap of 6 kN per wheel would let it sink onto its axles.
    tuning.m_maxSuspensionForce = std::max(rb->mass, 1.0f) * 9.81f * 3.0f;
    m_vehicle = std::make_unique<btRaycastVehicle>(tuning, body.body, m_raycaster.get());
    // Axis indices for right, up and forward: x, y and z.
    m_vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelSettings& w : wheels) {
        // Bullet hangs the wheel downwards from this point, so raising it by the rest length puts
        // the wheel's centre at `w.position` when the spring is at that length.
        const btVector3 connection(w.position.x, w.position.y + suspensionRestLength, w.position.z);
        btWheelInfo& info = m_vehicle->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                suspensionRestLength, w.radius, tuning, w.steered);
        info.m_rollInfluence = rollInfluence;
    }
    m_bodySerial = body.serial;
    world->AttachAction(*rb, *m_vehicle);
    return true;
}

VehicleController::WheelPose VehicleController::wheelPose(size_t index) const {
    if (m_vehicle == nullptr || index >= static_cast<size_t>(m_vehicle->getNumWheels())) return {};
    const btWheelInfo& info = m_vehicle->getWheelInfo(static_cast<int>(index));
    return {info.m_steering, info.m_rotation};
}

VehicleController::State VehicleController::CaptureState() const {
    State s;
    s.pose = gameObject().pose();
    if (const auto* rb = GetComponent<engine::Rigidbody>()) {
        s.velocity = rb->velocity;
        s.angularVelocity = rb->angularVelocity;
    }
    s.steerAngle = m_steerAngle;
    // Spins past kMaxWheels are not recorded, and with no vehicle they stay zero.
    if (m_vehicle)
        for (int i = 0; i < m_vehicle->getNumWheels() && static_cast<size_t>(i) < State::kMaxWheels; ++i)
            s.wheelSpin[static_cast<size_t>(i)] = m_vehicle->getWheelInfo(i).m_rotation;
    s.fuelTank = fuelTank;
    s.engineRPM = engineRPM;
    s.engineRunning = engineRunning;
    s.drivetrain = drivetrain.state();
    return s;
}

void VehicleController::RestoreState(const State& s) {
    // Comes first because it cancels a pending start, which could otherwise switch the engine on
    // after the restore; the values it zeroes are written again below.
    KillEngine();
    // A speed held before the restore must not be chased after it.
    m_cruising = false;
    engineRunning = s.engineRunning;
    engineRPM = s.engineRPM;
    fuelTank = s.fuelTank;
    drivetrain.SetState(s.drivetrain);
    m_steerAngle = s.steerAngle;
    gameObject().SetPose(s.pose);
    // Needs the pose set above, since the forward axis comes from it.
    speed = glm::dot(s.velocity, gameObject().forward()) * 3.6f;
    auto* rb = GetComponent<engine::Rigidbody>();
    if (rb == nullptr) return;
    rb->velocity = s.velocity;
    rb->angularVelocity = s.angularVelocity;
    rb->ClearPendingForce();
    auto* world = engine::PhysicsWorld::Of(engine());
    if (world == nullptr) return;
    world->Sync(*rb);
    if (btRigidBody* body = world->BodyOf(*rb).body) {
        // The written velocity only reaches Bullet when it differs from the last one; set both here.
        body->setLinearVelocity(btVector3(s.velocity.x, s.velocity.y, s.velocity.z));
        body->setAngularVelocity(btVector3(s.angularVelocity.x, s.angularVelocity.y, s.angularVelocity.z));
        body->clearForces();
        body->activate(true);
    }
    if (m_vehicle)
        for (int i = 0; i < m_vehicle->getNumWheels() && static_cast<size_t>(i) < State::kMaxWheels; ++i) {
            btWheelInfo& info = m_vehicle->getWheelInfo(i);
            info.m_rotation = s.wheelSpin[static_cast<size_t>(i)];
            // Bullet keeps turning an airborne wheel by its last rotation step, so the old one is
            // cleared.
            info.m_deltaRotation = 0;
        }
}

void VehicleController::Drive(double dt) {
    if (!EnsureVehicle()) return;
    auto* rb = GetComponent<engine::Rigidbody>();
    engine::PhysicsWorld::Of(engine())->Sync(*rb);
    const auto step = static_cast<float>(dt);

    // Without control the truck rolls on: no pedals, wheels straight.
    VehicleInput in = canControl ? input : VehicleInput{};
    in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    if (!engineRunning || fuelTank <= 0.0f) in.throttle = 0;

    const glm::vec3 forward = gameObject().forward();
    const float forwardSpeed = glm::dot(rb->velocity, forward);
    // Set before HoldCruise, which compares it with the held speed.
    speed = forwardSpeed * 3.6f;
    HoldCruise(in, step);

    float wheelRadius = 0.5f;
    int powered = 0;
    for (const WheelSettings& w : wheels) {
        if (w.powered) {
            // With powered wheels of different sizes, the last one's radius is what the drivetrain
            // sees.
            wheelRadius = w.radius;
            ++powered;
        }
    }
    // A throttle against the direction of travel (reverse asked while rolling forward, or forward
    // while rolling back) brakes until the vehicle has nearly stopped.
    float brake = in.brake;
    float throttle = in.throttle;
    if ((in.reverse && forwardSpeed > 1.0f) || (!in.reverse && forwardSpeed < -1.0f)) {
        brake = std::max(brake, throttle);
        throttle = 0;
    }
    Drivetrain::Input d;
    d.forwardSpeed = forwardSpeed;
    d.throttle = throttle;
    d.reverse = in.reverse;
    d.engineRunning = engineRunning;
    d.minRPM = minEngineRPM;
    d.maxRPM = maxEngineRPM;
    d.maxTorque = maxEngineTorque;
    d.wheelRadius = wheelRadius;
    d.topSpeed = topSpeed / 3.6f;
    const Drivetrain::Output out = drivetrain.Step(d, dt);
    if (engineRunning) engineRPM = std::max(out.rpm, minEngineRPM);

    const float targetSteer = in.steer * steerLockNow();
    const float maxTurn = steerSpeed * step;
    // Turns at a limited rate: 90 degrees per second over a 0.02 s step allows 1.8 degrees, so a
    // full lock takes several steps.
    m_steerAngle += std::clamp(targetSteer - m_steerAngle, -maxTurn, maxTurn);

    const int count = m_vehicle->getNumWheels();
    const float weight = rb->mass * 9.81f;
    float brakeForce = brake * maxBrakeForce;
    if (out.driveForce == 0.0f) brakeForce += rollingResistance * weight;
    for (int i = 0; i < count; ++i) {
        // Bullet's wheels were added in the order of `wheels`, so one index serves both; the list
        // must not shrink while a vehicle exists.
        const WheelSettings& w = wheels[static_cast<size_t>(i)];
        // The drive force is split evenly over the powered wheels, and any touch of the brake cuts
        // it.
        const float engineForce =
            w.powered && powered > 0 && brake <= 0.0f ? out.driveForce / static_cast<float>(powered) : 0.0f;
        m_vehicle->applyEngineForce(engineForce, i);
        // Bullet takes the brake as the largest rolling impulse per step.
        m_vehicle->setBrake(engineForce != 0.0f ? 0.0f : brakeForce / static_cast<float>(count) * step, i);
        m_vehicle->setSteeringValue(w.steered ? m_steerAngle * kDegToRad : 0.0f, i);
    }
    const float v = glm::length(rb->velocity);
    // Speed times velocity makes the drag grow with the square: 20 m/s with airDrag 3 gives 1200 N
    // against the motion.
    if (v > 0.01f) rb->AddForce(-rb->velocity * (airDrag * v));
}

void VehicleController::HoldCruise(VehicleInput& in, float step) {
    const bool gas = in.throttle > 0.0f;
    if (!cruiseControl || !canControl || in.brake > 0.0f || in.reverse || !engineRunning) {
        m_cruising = false;
    } else if (!gas && m_lastThrottle > 0.0f && speed > cruiseMinSpeed) {
        m_cruising = true;
        m_cruiseSpeed = speed;
        m_cruiseIntegral = 0;
    } else if (gas) {
        m_cruising = false;
    }
    // Stores the driver's own throttle, before cruise replaces it below; otherwise the holding
    // throttle would look like a pressed pedal.
    m_lastThrottle = in.throttle;
    if (!m_cruising) return;
    // A gentle foot: proportional to the speed missing, with a slowly learnt share for the slope.
    const float error = m_cruiseSpeed - speed;  // km/h
    m_cruiseIntegral = std::clamp(m_cruiseIntegral + error * 0.05f * step, 0.0f, 1.0f);
    // At 2 km/h too slow the direct part is 0.3, and the learnt part grows by 0.1 a second. Above
    // the held speed the result falls to 0 at the least, so cruise lets the vehicle coast and
    // never brakes.
    in.throttle = std::clamp(m_cruiseIntegral + error * 0.15f, 0.0f, 1.0f);
}

// The strings are the names scene data uses, so renaming one breaks that data. Writing
// engineRunning directly skips the start-up delay and the fuel check in StartEngine.
void VehicleController::Bind(engine::BindingRegistry& r) {
    using VC = VehicleController;
    r.Type<VC>()
        .Field("canControl", &VC::canControl)
        .Field("engineRunning", &VC::engineRunning)
        .Field("fuelTank", &VC::fuelTank)
        .Field("fuelTankCapacity", &VC::fuelTankCapacity)
        .Field("fuelConsumptionRate", &VC::fuelConsumptionRate)
        .Field("useFuelConsumption", &VC::useFuelConsumption)
        .Field("engineRPM", &VC::engineRPM)
        .Field("speed", &VC::speed)
        .Field("engineStartUpTime", &VC::engineStartUpTime)
        .Field("cruiseControl", &VC::cruiseControl)
        .Getter<VC>("cruiseSpeed", [](VC& v) { return static_cast<double>(v.cruiseSpeed()); })
        .Getter<VC>("engineStarting", [](VC& v) { return v.engineStarting(); })
        .Getter<VC>("currentGear", [](VC& v) { return static_cast<int64_t>(v.currentGear()); })
        .Getter<VC>("wheelsOnGround", [](VC& v) { return static_cast<int64_t>(v.wheelsOnGround()); })
        .Op("StartEngine", &VC::StartEngine)
        .Op("KillEngine", &VC::KillEngine);
}

}  // namespace kits
