#include "game/scenes/TruckTemplates.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/SpotLight.h"
#include "game/cargo/Car_Manager.h"
#include "game/cargo/CustomWheel.h"
#include "game/cargo/DirectionalArrow.h"
#include "game/core/PlayerMngr.h"
#include "game/scenes/SceneKit.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/VehicleBody.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/WheelCollider.h"

namespace game::scenes {

namespace {

/// How a truck looks, in garage order; its tuning comes from the truck file.
struct TruckArt {
    TruckLook look;
    /// The right headlight's glass on the model (the left one mirrors it).
    glm::vec3 headlight;
};

struct TruckSpec {
    TruckFile::Truck tuning;
    TruckArt art;
};

/// A headlight: a cone shining ahead and a little down, from just in front of the lamp's glass, lit
/// after dark.
engine::GameObject& Headlight(engine::GameObject& root, std::string name, glm::vec3 at) {
    engine::GameObject& lamp = Point(root, std::move(name), at.x, at.y, at.z + 0.1f);
    lamp.transform().localRotation = engine::EulerDegrees(4.0f, 0, 0);
    auto& beam = lamp.AddComponent<engine::SpotLight>();
    beam.intensity = 3.0f;
    beam.range = 50.0f;
    beam.spotAngle = 40.0f;
    beam.nightOnly = true;
    return lamp;
}

/// A six-wheeled rigid truck: steered front axle, two driven rear axles; the object's origin is on
/// the ground under the truck's middle.
void AddChassis(engine::GameObject& root, kits::VehicleController& vehicle, const TruckSpec& spec) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.mass = spec.tuning.mass;
    body.drag = 0.01f;
    body.angularDrag = 0.05f;
    auto& hull = root.AddComponent<engine::BoxCollider>();
    hull.center = {0, 1.65f, 0};
    hull.size = {2.5f, 2.3f, 8.0f};
    const float x = 1.05f, r = 0.5f;
    vehicle.wheels = {
        {{-x, r, 2.6f}, r, true, false}, {{x, r, 2.6f}, r, true, false},   {{-x, r, -1.3f}, r, false, true},
        {{x, r, -1.3f}, r, false, true}, {{-x, r, -2.6f}, r, false, true}, {{x, r, -2.6f}, r, false, true},
    };
    vehicle.maxEngineTorque = spec.tuning.Torque();
    vehicle.topSpeed = spec.tuning.topSpeed;
    vehicle.maxBrakeForce = spec.tuning.brakeForce;
    vehicle.frictionSlip = spec.tuning.grip;
}

/// A load on the bed, hidden until picked up; the window build shows it as its model, standing on
/// the bed.
engine::GameObject& Cargo(engine::GameObject& bed, std::string name, const char* model) {
    engine::GameObject& load = Child(bed, std::move(name), false);
    load.AddComponent<engine::ModelRenderer>().model = model;
    return load;
}

engine::Prefab MakeTruck(const TruckSpec& spec) {
    return engine::Prefab{
        spec.tuning.name, [spec](engine::GameObject& root) {
            root.SetTag("Player");
            auto& vehicle = root.AddComponent<kits::VehicleController>();
            vehicle.maxEngineRPM = spec.tuning.maxEngineRPM;
            vehicle.engineStartUpTime = spec.tuning.startUpTime;
            vehicle.fuelTank = spec.tuning.tank;
            vehicle.fuelTankCapacity = spec.tuning.tank;
            AddChassis(root, vehicle, spec);
            auto& body = root.AddComponent<kits::VehicleBody>();
            body.model = spec.art.look.model;
            body.paint = spec.art.look.paint;

            auto& record = root.AddComponent<PlayerMngr>();
            engine::GameObject& bed = Child(root, "Bed");
            bed.transform().localPosition = {0, 1.4f, -1.8f};
            record.wood = Cargo(bed, "Wood", "cargo_logs");
            record.rocks = Cargo(bed, "Rocks", "cargo_rocks");
            record.barrels = Cargo(bed, "Barrels", "cargo_barrels");
            record.haystacks = Cargo(bed, "Haystacks", "cargo_hay");
            record.pipes = Cargo(bed, "Pipes", "cargo_pipes");
            record.cows = Cargo(bed, "Cows", "cargo_cows");
            record.PointLIne = Child(root, "PathLine").AddComponent<kits::PathLine>();
            record.HeadLightRight = Headlight(root, "HeadLightRight", spec.art.headlight);
            record.HeadLightLeft =
                Headlight(root, "HeadLightLeft", spec.art.headlight * glm::vec3(-1.0f, 1.0f, 1.0f));
            // Child 4, the start-up component's mirror: the driver's wing mirror by the cab.
            Point(root, "Mirror", -1.35f, 2.4f, 2.9f);
            root.AddComponent<Car_Manager>();
            engine::GameObject& arrows = Point(root, "ArrowsDric", 0, 3.2f, 1.0f);
            arrows.AddComponent<DirectionalArrow>().targetObject = Child(arrows, "Arrow", false);
            record.ArrowsDric = arrows;
            // Each simulated wheel carries its tyre, which follows it up and down with the suspension.
            engine::GameObject& wheels = Child(root, "Wheels");
            for (size_t i = 0; i < vehicle.wheels.size(); ++i) {
                const kits::WheelSettings& w = vehicle.wheels[i];
                engine::GameObject& holder =
                    Point(wheels, "Wheel" + std::to_string(i), w.position.x, w.position.y, w.position.z);
                holder.AddComponent<kits::WheelCollider>().wheelIndex = static_cast<int>(i);
                holder.AddComponent<CustomWheel>().wheel = Child(holder, "Tyre");
            }
        }};
}

/// Four trucks, each its own model: a bonneted flatbed, a cab-over tipper, a twin-steer heavy and an
/// American long-nose.
const TruckArt kArt[TruckFile::kTruckCount] = {
    {{"truck_hauler", {0.91f, 0.45f, 0.10f}}, {0.85f, 1.15f, 3.96f}},
    {{"truck_ridgeback", {0.78f, 0.20f, 0.17f}}, {0.85f, 1.05f, 3.66f}},
    {{"truck_titan", {0.18f, 0.42f, 0.72f}}, {0.95f, 1.15f, 3.99f}},
    {{"truck_longhorn", {0.24f, 0.56f, 0.29f}}, {0.7f, 1.1f, 4.29f}},
};

}  // namespace

std::vector<TruckLook> TruckLooks() {
    std::vector<TruckLook> out;
    for (const auto& art : kArt) out.push_back(art.look);
    return out;
}

std::vector<engine::Prefab> TruckTemplates(const TruckFile& file) {
    std::vector<engine::Prefab> out;
    for (size_t i = 0; i < file.trucks.size() && i < std::size(kArt); ++i)
        out.push_back(MakeTruck(TruckSpec{file.trucks[i], kArt[i]}));
    return out;
}

std::vector<GarageCard::Figures> TruckFigures(const TruckFile& file) {
    std::vector<GarageCard::Figures> out;
    for (const TruckFile::Truck& t : file.trucks) {
        GarageCard::Figures f;
        f.name = t.name;
        f.topSpeedKmh = static_cast<int>(std::lround(t.topSpeed));
        f.powerKw = static_cast<int>(std::lround(t.powerKw));
        f.loadTonnes = t.load;
        const float measures[GarageCard::kBarCount] = {t.topSpeed, t.PowerPerTonne(), t.grip, t.Deceleration(), t.tank};
        std::copy(std::begin(measures), std::end(measures), std::begin(f.measures));
        out.push_back(f);
    }
    return out;
}

}  // namespace game::scenes
