#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// The loading trigger at the parked truck of the cow level. When the first cow (tag "CowInTruck1")
/// walks in, it is shown standing in the truck, its view `VClook[0]` shows, and 2 s later the second
/// cow takes over; when the second cow ("CowInTruck2") walks in, it is shown in the truck and 1 s later
/// the drivable truck, the vehicle camera and the driving controls replace the parked model, the cow
/// and the joystick. Each entry starts its own routine, so a cow entering again repeats its changes.
/// The parked truck is `PlayerOnEnable.instance.Trucks[TruckNo]`; the level controller is
/// `GameMngr.instance`. A reference the scene data lacks is logged once per entry and its step
/// skipped. Waits are on the game clock. Main thread.
class pickCows : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "pickCows";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    /// 0: the cow steered first; 1: the one shown when the first is loaded.
    std::vector<engine::Handle<engine::GameObject>> playerCows;
    /// One view per cow, shown while that cow is being loaded.
    std::vector<engine::Handle<engine::GameObject>> VClook;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine WaitBeforeAssigningCow();
    engine::Routine WaitBeforeAssigningCow2();
};

}  // namespace game
