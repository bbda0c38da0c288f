#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// The checkpoint controller of one career level, on the level's object (inactive until the level
/// controller picks the level). It also holds the level's placement and tuning data: where the truck
/// spawns and how fast it burns fuel.
class LevelMngr : public engine::Component {
public:
    std::string_view TypeName() const override { return "LevelMngr"; }

    float fuelConsumptionRate = 1.0f;
    /// The level's checkpoints in the order they must be reached; child 0 of each is its target point.
    std::vector<engine::Handle<engine::GameObject>> checkpoints;
    int checkpointNumber = 0;
    /// Placement point of the truck at the start of the level.
    engine::Handle<engine::GameObject> playerSpawnPoint;
    /// Seconds between the last checkpoint and the level's completion.
    float waitToComplete = 1.0f;
};

}  // namespace game
