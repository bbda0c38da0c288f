#pragma once

#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/cargo/PickupType.h"
#include "game/cargo/TaskType.h"
#include "kits/nav/RoadGraph.h"

namespace game::scenes {

/// The career map and its 16 levels as read from a level file (assets/levels/career.json): the road
/// network, fuel stations, roadside obstacles, landmarks (buildings) and, per level, the truck's spawn point,
/// fuel rate, completion delay, rewards and chain of cargo zones. Load and Parse check every field and reject
/// the whole file at the first fault, with an error naming the file, the level and the field.
/// Positions in the file are [x, z] on the ground; yaw is in degrees from +z towards +x.
class CareerFile {
public:
    static constexpr int kLevelCount = 16;
    /// Every position lies within this many metres of the map's centre, on both axes.
    static constexpr double kMapHalfSize = 5000.0;
    /// Largest side of a roadside obstacle, in metres.
    static constexpr double kMaxObstacleSize = 500.0;
    /// Largest completion or time reward of a level, in coins.
    static constexpr int kMaxReward = 1000000;
    /// Largest fuel consumption rate of a level.
    static constexpr double kMaxFuelConsumptionRate = 100.0;
    /// Largest level file read.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    /// Highest a road point stands over the ground, in metres.
    static constexpr double kMaxRoadHeight = 30.0;
    /// Steepest grade of a road (rise over run, at its steepest), for a loaded truck.
    static constexpr double kMaxGrade = 0.12;
    /// Lowest a bridge's deck stands over the ground, and its longest span, in metres.
    static constexpr double kMinBridgeHeight = 3.0;
    static constexpr double kMaxBridgeSpan = 200.0;
    /// A zone, spawn point or station within this many metres of a raised road must not be on it.
    static constexpr double kLevelGroundReach = 12.0;

    struct Place {
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
    };
    struct Checkpoint {
        TaskType task = TaskType::Pickup;
        PickupType cargo = PickupType::Wood;
        /// The place's name on the map, for messages and object names.
        std::string place;
        glm::vec3 at{0.0f};
        Place leave;
        std::string header = "Objective";
        std::string message;
    };
    struct Level {
        std::string name;
        Place spawn;
        float fuelConsumptionRate = 1.0f;
        float waitToComplete = 1.0f;
        int completeReward = 0;
        int timeReward = 0;
        /// Seconds a good run takes from the start to the result panel (0: the level has none).
        float par = 0.0f;
        std::vector<Checkpoint> checkpoints;
    };
    struct Station {
        std::string name;
        glm::vec3 at{0.0f};
    };
    struct Obstacle {
        std::string name;
        glm::vec3 at{0.0f};
        glm::vec3 size{1.0f};
        float yaw = 0.0f;
        /// The model it is drawn as (assets/models); empty draws its collider's box.
        std::string model;
    };
    /// A building or a yard beside the road, drawn as its model; it has no collider, so it never
    /// stands in a truck's way.
    struct Landmark {
        std::string name;
        std::string model;
        glm::vec3 at{0.0f};
        float yaw = 0.0f;
    };

    /// The roads: `roads.nodes` are [x, z] on the ground or [x, z, height] up a hill or on a bridge;
    /// `roads.edges` are ["node", "node"], or with "bridge" (a deck over a dip) or "river" (a bridge
    /// over a stream) third.
    std::shared_ptr<const kits::RoadGraph> roads;
    /// The bridges (indices of `roads`' edges) with a stream under them.
    std::vector<std::size_t> rivers;
    std::vector<Station> stations;
    std::vector<Obstacle> obstacles;
    std::vector<Landmark> landmarks;
    std::vector<Level> levels;

    /// The career file of the game's assets.
    static std::filesystem::path DefaultPath();
    /// Reads and checks `file`; nullopt with `error` set when it cannot be read or a field is wrong.
    static std::optional<CareerFile> Load(const std::filesystem::path& file, std::string& error);
    /// Checks the JSON `text`; `fileName` starts every error.
    static std::optional<CareerFile> Parse(const std::string& text, const std::string& fileName,
                                           std::string& error);
};

/// Why the game's career file cannot be used, or empty when it can: reads and checks it.
std::string CareerFileProblem();

}  // namespace game::scenes
