/*
 * Describes the gameplay components to the registry under literal type names. Member pointers
 * become named fields, methods become named operations, and small lambdas supply values that are
 * computed when read. The strings are what callers look up, so renaming a C++ member leaves its
 * bound name unchanged until the string is edited too.
 */
#include "game/GameplayBindings.h"

#include "engine/bindings/Bindings.h"
#include "game/cargo/DirectionalArrow.h"
#include "game/cargo/PickupSystem.h"
#include "game/gameplay/CheckpointMngr.h"
#include "game/gameplay/Drive_FuelStation.h"
#include "game/gameplay/FadePanel.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelMngr.h"
#include "game/gameplay/TextWriterWithAnimation.h"

namespace game {

// Each block below stands alone: it opens one type by name and chains its members, and no block
// uses the result of another.
void RegisterGameplayBindings(engine::BindingRegistry& r) {
    using L = LevelMngr;
    r.Type("LevelMngr")
        .Field("fuelConsumptionRate", &L::fuelConsumptionRate)
        .Field("checkpoints", &L::checkpoints)
        .Field("checkpointNumber", &L::checkpointNumber)
        .Field("playerSpawnPoint", &L::playerSpawnPoint)
        .Field("waitToComplete", &L::waitToComplete)
        .Op("Checklevelstatus", &L::Checklevelstatus)
        .Op("CheckpointComplete", &L::CheckpointComplete)
        .Op("GetCheckpoint", &L::GetCheckpoint);

    using C = CheckpointMngr;
    // The instance is a static member, so it is registered with StaticField and belongs to the
    // class, not to one component.
    r.Type("CheckpointMngr")
        .StaticField("instance", &C::instance)
        .Field("checkpointContainer", &C::checkpointContainer)
        .Field("checkpointHeader", &C::checkpointHeader)
        .Field("checkpointMessage", &C::checkpointMessage)
        .Field("textSpeed", &C::textSpeed)
        .Op("ShowCheckpointMessage", &C::ShowCheckpointMessage)
        .Op("HideCheckpointMessage", &C::HideCheckpointMessage)
        .Op("CompleteAction", &C::CompleteAction);

    using T = TextWriterWithAnimation;
    // The list of writers is not exposed itself; only its current length is, converted from size_t
    // to a signed 64-bit integer.
    r.Type("TextWriterWithAnimation")
        .Getter<T>("runningWriters", [](T& t) { return static_cast<int64_t>(t.textWriterSingleList.size()); })
        .Op("RemoveWriter", &T::RemoveWriter);

    using A = DirectionalArrow;
    r.Type("DirectionalArrow")
        .StaticField("instance", &A::instance)
        .Field("target", &A::target)
        .Field("targetObject", &A::targetObject)
        .Field("updateOn", &A::updateOn)
        .Op("ArrowOn", &A::ArrowOn)
        .Op("ArrowOff", &A::ArrowOff);

    using P = PickupSystem;
    r.Type("PickupSystem")
        .Field("selectTaskType", &P::selectTaskType)
        .Field("selectPickupType", &P::selectPickupType)
        .Field("leavePosition", &P::leavePosition)
        .Field("checkpointHeader", &P::checkpointHeader)
        .Field("checkpointMessage", &P::checkpointMessage);

    r.Type("FadePanel").Field("fadeSeconds", &FadePanel::fadeSeconds).Field("alpha", &FadePanel::alpha);
    // Only the type name is registered here, with no fields or operations.
    r.Type("Drive_FuelStation");

    using G = GameMngr;
    // Availability is asked of the controller at each read, so the answer is not a stored copy.
    r.Type("GameMngr")
        .Op("FuelRefillButtonShow", &G::FuelRefillButtonShow)
        .Op("FuelRefillButtonHide", &G::FuelRefillButtonHide)
        .Op("FuellRefill", &G::FuellRefill)
        .Op("LocalFuel", &G::LocalFuel)
        .Op("LocalFuelcheck", &G::LocalFuelcheck)
        .Op("ShowReward200", &G::ShowReward200)
        .Op("NotEnoughMoneyToRefill", &G::NotEnoughMoneyToRefill)
        .Getter<G>("IsRewardedAvailable", [](G& g) { return g.IsRewardedAvailable(); });
}

}  // namespace game
