/*
 * Fills a binding registry with the names by which the kits' components can be reached: data
 * members by pointer, computed values through getters, and callable methods as operations. Most
 * types are described inline here, while Joystick and WheelCollider add their own entries through
 * a static Bind. The name strings stand apart from the C++ identifiers, so renaming a member
 * leaves its registered name as it was.
 */
#include "kits/KitBindings.h"

#include "engine/bindings/Bindings.h"
#include "kits/input/Joystick.h"
#include "kits/nav/Minimap.h"
#include "kits/nav/PathLine.h"
#include "kits/traffic/TrafficCar.h"
#include "kits/tween/TweenAnimation.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/VehicleSettings.h"
#include "kits/vehicle/WheelCollider.h"

namespace kits {

void RegisterKitBindings(engine::BindingRegistry& r) {
    using VC = VehicleController;
    // The engine state, gear and wheel count come from methods, so there is no member pointer to
    // register; getters call the method on each read. The gear and the wheel count are cast to
    // int64_t so that both are handed over as the same integer type.
    r.Type("VehicleController")
        .Field("canControl", &VC::canControl)
        .Field("engineRunning", &VC::engineRunning)
        .Field("fuelTank", &VC::fuelTank)
        .Field("fuelTankCapacity", &VC::fuelTankCapacity)
        .Field("fuelConsumptionRate", &VC::fuelConsumptionRate)
        .Field("useFuelConsumption", &VC::useFuelConsumption)
        .Field("engineRPM", &VC::engineRPM)
        .Field("speed", &VC::speed)
        .Field("engineStartUpTime", &VC::engineStartUpTime)
        .Getter<VC>("engineStarting", [](VC& v) { return v.engineStarting(); })
        .Getter<VC>("currentGear", [](VC& v) { return static_cast<int64_t>(v.currentGear()); })
        .Getter<VC>("wheelsOnGround", [](VC& v) { return static_cast<int64_t>(v.wheelsOnGround()); })
        .Op("StartEngine", &VC::StartEngine)
        .Op("KillEngine", &VC::KillEngine);
    r.Type("VehicleSceneManager").Field("activePlayerVehicle", &VehicleSceneManager::activePlayerVehicle);
    r.Type("VehicleSettings").Field("mobileController", &VehicleSettings::mobileController);
    r.Type("Minimap").Field("target", &Minimap::target).Field("height", &Minimap::height);
    // pointCount is taken from points() on each read instead of being stored, so it needs no
    // updating when the path changes.
    r.Type("PathLine")
        .Field("destination", &PathLine::destination)
        .Getter<PathLine>("pointCount", [](PathLine& p) { return static_cast<int64_t>(p.points().size()); });
    r.Type("TrafficCar").Field("speed", &TrafficCar::speed);
    r.Type("TweenAnimation")
        .Field("duration", &TweenAnimation::duration)
        .Getter<TweenAnimation>("isPlaying", [](TweenAnimation& t) { return t.isPlaying(); })
        .Getter<TweenAnimation>("playCount", [](TweenAnimation& t) { return t.playCount(); })
        .Op("Play", &TweenAnimation::Play);
    Joystick::Bind(r);
    WheelCollider::Bind(r);
}

}  // namespace kits
