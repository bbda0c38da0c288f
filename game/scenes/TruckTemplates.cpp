#include "game/scenes/TruckTemplates.h"

#include "engine/core/GameObject.h"
#include "game/cargo/DirectionalArrow.h"
#include "game/core/PlayerMngr.h"
#include "game/scenes/SceneKit.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/VehicleController.h"

namespace game::scenes {

namespace {

struct TruckSpec {
    const char* name;
    float maxEngineRPM;
    float startUpTime;
};

engine::Prefab MakeTruck(const TruckSpec& spec) {
    return engine::Prefab{spec.name, [spec](engine::GameObject& root) {
        root.SetTag("Player");
        auto& vehicle = root.AddComponent<kits::VehicleController>();
        vehicle.maxEngineRPM = spec.maxEngineRPM;
        vehicle.engineStartUpTime = spec.startUpTime;
        vehicle.fuelTank = 100.0f;
        vehicle.fuelTankCapacity = 100.0f;

        auto& record = root.AddComponent<PlayerMngr>();
        engine::GameObject& bed = Child(root, "Bed");
        bed.transform().localPosition = {0, 1.4f, -1.8f};
        record.wood = Child(bed, "Wood", false);
        record.rocks = Child(bed, "Rocks", false);
        record.barrels = Child(bed, "Barrels", false);
        record.haystacks = Child(bed, "Haystacks", false);
        record.pipes = Child(bed, "Pipes", false);
        record.cows = Child(bed, "Cows", false);
        record.PointLIne = Child(root, "PathLine").AddComponent<kits::PathLine>();
        record.HeadLightRight = Point(root, "HeadLightRight", 0.8f, 1.0f, 3.0f);
        record.HeadLightLeft = Point(root, "HeadLightLeft", -0.8f, 1.0f, 3.0f);
        engine::GameObject& arrows = Point(root, "ArrowsDric", 0, 3.2f, 1.0f);
        arrows.AddComponent<DirectionalArrow>().targetObject = Child(arrows, "Arrow", false);
        record.ArrowsDric = arrows;
    }};
}

}  // namespace

std::vector<engine::Prefab> TruckTemplates() {
    static const TruckSpec kTrucks[] = {
        {"Hauler", 6000.0f, 0.6f},
        {"Ridgeback", 6500.0f, 0.5f},
        {"Titan", 7000.0f, 0.5f},
        {"Longhorn", 7500.0f, 0.4f},
    };
    std::vector<engine::Prefab> out;
    for (const auto& spec : kTrucks) out.push_back(MakeTruck(spec));
    return out;
}

}  // namespace game::scenes
