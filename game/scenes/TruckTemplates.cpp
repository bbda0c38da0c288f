#include "game/scenes/TruckTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxRenderer.h"
#include "game/cargo/Car_Manager.h"
#include "game/cargo/CustomWheel.h"
#include "game/cargo/DirectionalArrow.h"
#include "game/core/PlayerMngr.h"
#include "game/scenes/SceneKit.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/WheelCollider.h"

namespace game::scenes {

namespace {

struct TruckSpec {
    const char* name;
    float maxEngineRPM;
    float startUpTime;
    /// Peak torque, scaled with the engine's revolutions so every truck pulls about the same.
    float torqueShare;
};

/// A six-wheeled rigid truck: steered front axle, two driven rear axles; the object's origin is on
/// the ground under the truck's middle.
void AddChassis(engine::GameObject& root, kits::VehicleController& vehicle, const TruckSpec& spec) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.mass = 8000.0f;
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
    vehicle.maxEngineTorque = 430.0f * spec.torqueShare * 6000.0f / spec.maxEngineRPM;
}

/// A load on the bed, hidden until picked up; the window build shows it as a box of its colour.
engine::GameObject& Cargo(engine::GameObject& bed, std::string name, glm::vec3 size, glm::vec3 color) {
    engine::GameObject& load = Child(bed, std::move(name), false);
    auto& look = load.AddComponent<engine::BoxRenderer>();
    look.size = size;
    look.center = {0, size.y * 0.5f, 0};
    look.color = color;
    return load;
}

engine::Prefab MakeTruck(const TruckSpec& spec) {
    return engine::Prefab{
        spec.name, [spec](engine::GameObject& root) {
            root.SetTag("Player");
            auto& vehicle = root.AddComponent<kits::VehicleController>();
            vehicle.maxEngineRPM = spec.maxEngineRPM;
            vehicle.engineStartUpTime = spec.startUpTime;
            vehicle.fuelTank = 100.0f;
            vehicle.fuelTankCapacity = 100.0f;
            AddChassis(root, vehicle, spec);

            auto& record = root.AddComponent<PlayerMngr>();
            engine::GameObject& bed = Child(root, "Bed");
            bed.transform().localPosition = {0, 1.4f, -1.8f};
            record.wood = Cargo(bed, "Wood", {2.0f, 0.9f, 4.2f}, {0.55f, 0.36f, 0.18f});
            record.rocks = Cargo(bed, "Rocks", {1.8f, 0.8f, 3.2f}, {0.52f, 0.5f, 0.47f});
            record.barrels = Cargo(bed, "Barrels", {2.0f, 1.1f, 3.6f}, {0.2f, 0.36f, 0.72f});
            record.haystacks = Cargo(bed, "Haystacks", {2.1f, 1.3f, 4.0f}, {0.86f, 0.75f, 0.32f});
            record.pipes = Cargo(bed, "Pipes", {1.9f, 0.7f, 4.6f}, {0.7f, 0.72f, 0.76f});
            record.cows = Cargo(bed, "Cows", {1.6f, 1.4f, 2.6f}, {0.27f, 0.21f, 0.18f});
            record.PointLIne = Child(root, "PathLine").AddComponent<kits::PathLine>();
            record.HeadLightRight = Point(root, "HeadLightRight", 0.8f, 1.0f, 3.0f);
            record.HeadLightLeft = Point(root, "HeadLightLeft", -0.8f, 1.0f, 3.0f);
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

}  // namespace

std::vector<engine::Prefab> TruckTemplates() {
    static const TruckSpec kTrucks[] = {
        {"Hauler", 6000.0f, 0.6f, 1.0f},
        {"Ridgeback", 6500.0f, 0.5f, 1.04f},
        {"Titan", 7000.0f, 0.5f, 1.08f},
        {"Longhorn", 7500.0f, 0.4f, 1.12f},
    };
    std::vector<engine::Prefab> out;
    for (const auto& spec : kTrucks) out.push_back(MakeTruck(spec));
    return out;
}

}  // namespace game::scenes
