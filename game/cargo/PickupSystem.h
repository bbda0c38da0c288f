#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "game/cargo/PickupType.h"
#include "game/cargo/TaskType.h"

namespace kits {
class VehicleController;
}

namespace game {

class GameMngr;
class LevelMngr;
class PlayerMngr;

/// A cargo zone on a checkpoint object with a trigger BoxCollider. Each activation announces the
/// objective in the checkpoint panel. The first entry of an object tagged "Player" switches the
/// trigger off for the rest of the run, takes control away and runs the task on the game clock:
/// a pickup (`Leave`) brakes the truck, fades out at 2 s, places it at `leavePosition` and loads the
/// cargo at 2.5 s and completes the checkpoint at 3 s; a drop (`Drop`) fades out at 1 s and at 2 s
/// places the truck, unloads everything and completes the checkpoint. In career level 5 a pickup
/// loads and completes at once. Control comes back when the next message is closed. An entry while
/// the level controller, the active player vehicle, its PlayerMngr or the level's LevelMngr is
/// missing logs one error and leaves the zone armed. Main thread only.
class PickupSystem : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PickupSystem";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    TaskType selectTaskType = TaskType::Pickup;
    PickupType selectPickupType = PickupType::Wood;
    engine::Handle<engine::GameObject> leavePosition;
    std::string checkpointHeader = "Objective";
    std::string checkpointMessage;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// What a task step works on; any part may be missing once the run moved on.
    struct Refs {
        GameMngr* gm = nullptr;
        kits::VehicleController* vehicle = nullptr;
        PlayerMngr* record = nullptr;
        LevelMngr* level = nullptr;
    };

    void ShowCheckpointMessage();
    engine::Routine Leave();
    engine::Routine Drop();
    void Pick();
    Refs Find() const;
    /// The references an entry needs, or an error naming the first one missing.
    bool Check(Refs& refs, std::string& missing) const;
    void CompleteCheckpoint();
    void SetDrag(float drag);
    void Fade(bool shown, bool fadeIn);
    void PlaceAtLeavePosition(kits::VehicleController& vehicle);
    void StopTruck(kits::VehicleController& vehicle);
};

}  // namespace game
