#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"

namespace game {

class DirectionalArrow;

/// The checkpoint controller of one career level, on the level's object (inactive until the level
/// controller picks the level). It shows only the current checkpoint, points the truck's guidance
/// arrow and path line at its target point (child 0), and after the last one waits `waitToComplete`
/// and completes the level through GameMngr. The first checkpoint appears 1 s of game time after
/// the level starts. It also holds the level's placement and tuning data: where the truck spawns and
/// how fast it burns fuel. Main thread only; its routines stand still while the game is paused.
class LevelMngr : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LevelMngr";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    float fuelConsumptionRate = 1.0f;
    /// The level's checkpoints in the order they must be reached; child 0 of each is its target point.
    std::vector<engine::Handle<engine::GameObject>> checkpoints;
    int checkpointNumber = 0;
    /// Placement point of the truck at the start of the level.
    engine::Handle<engine::GameObject> playerSpawnPoint;
    /// Seconds between the last checkpoint and the level's completion.
    float waitToComplete = 1.0f;

    /// Moves to the checkpoint `checkpointNumber` names, or starts the level's completion when there
    /// is none left. The completion starts once per run; later calls are ignored.
    void Checklevelstatus();
    /// Raises `checkpointNumber` by 1, then Checklevelstatus.
    void CheckpointComplete();
    /// Shows only the current checkpoint (its cargo zone announces itself) and aims the arrow and
    /// the path line at its child 0.
    void GetCheckpoint();
    /// True once the completion routine has started.
    bool completing() const { return m_completing; }

    void Start() override;

private:
    engine::Routine FirstCheckpoint();
    engine::Routine Complete();
    DirectionalArrow* Arrow() const;

    bool m_completing = false;
};

}  // namespace game
