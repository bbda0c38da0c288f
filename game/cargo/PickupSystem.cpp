/*
 * Runs a cargo stop: a player entry that passes Check uses up the trigger, takes the controls away
 * and starts Leave or Drop as a routine. Apart from the level 5 shortcut, both stop the truck,
 * move it while the fade panel is up and end in CompleteCheckpoint. The run can change during a
 * wait, so references are looked up again afterwards and null-checked, and a vanished truck skips
 * its step without ending the routine. Cargo is not created here; loading and unloading show and
 * hide objects held by PlayerMngr.
 */
#include "game/cargo/PickupSystem.h"

#include "engine/anim/Animator.h"
#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PlayerMngr.h"
#include "game/gameplay/CheckpointMngr.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelMngr.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace game {

namespace {
constexpr int kCowLevel = 5;
// Put on the truck's body when a pickup starts and replaced by kRollingDrag in Pick, so a pickup
// path that left out Pick would keep the truck braked.
constexpr float kBrakingDrag = 5.0f;
constexpr float kRollingDrag = 0.01f;
}  // namespace

void PickupSystem::OnEnable() {
    ShowCheckpointMessage();
}

void PickupSystem::ShowCheckpointMessage() {
    CheckpointMngr* panel = CheckpointMngr::instance.Get();
    if (panel == nullptr) {
        log().LogError("PickupSystem on \"" + gameObject().name() +
                       "\": no checkpoint panel (CheckpointMngr) for \"" + checkpointMessage + "\"");
        return;
    }
    panel->ShowCheckpointMessage(checkpointHeader, checkpointMessage);
}

// Fills in what it can and leaves the rest null. The record hangs on the vehicle and the level on
// GameMngr, so a missing parent leaves its dependant null too.
PickupSystem::Refs PickupSystem::Find() const {
    Refs r;
    r.gm = GameMngr::instance.Get();
    r.vehicle = kits::VehicleSceneManager::Of(engine()).activePlayerVehicle.Get();
    if (r.vehicle != nullptr) r.record = r.vehicle->gameObject().GetComponent<PlayerMngr>();
    if (r.gm != nullptr)
        if (engine::GameObject* level = r.gm->levelClone.Get()) r.level = level->GetComponent<LevelMngr>();
    return r;
}

// Tests parents before dependants, so without a GameMngr the message names that and not the level
// it also hides. Success means the text is still empty, so the caller must pass in an empty
// string.
bool PickupSystem::Check(Refs& r, std::string& missing) const {
    r = Find();
    if (r.gm == nullptr)
        missing = "no level controller (GameMngr)";
    else if (r.vehicle == nullptr)
        missing = "no active player vehicle";
    else if (r.record == nullptr)
        missing = "the player vehicle has no PlayerMngr";
    else if (r.level == nullptr)
        missing = "the level object has no LevelMngr";
    return missing.empty();
}

void PickupSystem::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    auto* volume = GetComponent<engine::BoxCollider>();
    if (volume != nullptr && !volume->enabled()) return;  // done already this run
    Refs r;
    std::string missing;
    if (!Check(r, missing)) {
        log().LogError("PickupSystem on \"" + gameObject().name() + "\": " + missing +
                       "; the zone does nothing");
        return;
    }
    // Done before the routine starts, so a second "Player" collider entering during the waits
    // cannot run the task twice.
    if (volume != nullptr) volume->SetEnabled(false);
    r.vehicle->canControl = false;
    if (selectTaskType == TaskType::Drop)
        StartCoroutine(Drop());
    else if (selectTaskType == TaskType::Pickup)
        StartCoroutine(Leave());
}

engine::Routine PickupSystem::Leave() {
    SetDrag(kBrakingDrag);
    GameMngr* gm = GameMngr::instance.Get();
    // This branch has no wait, so Pick replaces the braking drag in the same step, and the truck
    // is neither stopped nor moved.
    if (gm != nullptr && gm->levelInddex == kCowLevel) {
        Pick();
        CompleteCheckpoint();
        co_return;
    }
    co_await engine::WaitForSeconds(2);
    Refs r = Find();
    if (r.vehicle != nullptr) StopTruck(*r.vehicle);
    Fade(true, true);
    co_await engine::WaitForSeconds(0.5);
    r = Find();
    // Happens half a second after the fade panel came up, so the jump to the new spot takes place
    // behind it.
    if (r.vehicle != nullptr) PlaceAtLeavePosition(*r.vehicle);
    Pick();
    Fade(true, false);
    co_await engine::WaitForSeconds(0.5);
    // The half second before this lets the animator react to FadeIn turning false while the panel
    // is still active.
    Fade(false, false);
    CompleteCheckpoint();
}

// Leaves the drag alone, unlike Leave; the truck is halted by StopTruck after the first second.
engine::Routine PickupSystem::Drop() {
    co_await engine::WaitForSeconds(1);
    Refs r = Find();
    if (r.vehicle != nullptr) StopTruck(*r.vehicle);
    Fade(true, true);
    co_await engine::WaitForSeconds(1);
    r = Find();
    if (r.vehicle != nullptr) PlaceAtLeavePosition(*r.vehicle);
    Fade(true, false);
    // Hides all six kinds whatever selectPickupType says, so a drop zone needs no matching cargo
    // type.
    if (r.record != nullptr)
        for (auto* cargo : {&r.record->wood, &r.record->pipes, &r.record->barrels, &r.record->haystacks,
                            &r.record->rocks, &r.record->cows})
            if (engine::GameObject* g = cargo->Get()) g->SetActive(false);
    // Completing deactivates this zone's object; the rest of this step still runs.
    CompleteCheckpoint();
    Fade(false, false);
}

// Reaches the truck through GameMngr's playerClone, as SetDrag does, and not through the active
// vehicle that Find uses. The drag is lowered before the record is checked, so a truck without a
// PlayerMngr can still roll again.
void PickupSystem::Pick() {
    SetDrag(kRollingDrag);
    GameMngr* gm = GameMngr::instance.Get();
    engine::GameObject* truck = gm != nullptr ? gm->playerClone.Get() : nullptr;
    PlayerMngr* record = truck != nullptr ? truck->GetComponent<PlayerMngr>() : nullptr;
    if (record == nullptr) {
        log().LogError("PickupSystem on \"" + gameObject().name() +
                       "\": the truck has no PlayerMngr to load");
        return;
    }
    // Points at the handle to show; a type with no case below leaves it null and nothing is shown.
    engine::Handle<engine::GameObject>* visual = nullptr;
    switch (selectPickupType) {
        case PickupType::Wood:
            visual = &record->wood;
            break;
        case PickupType::Pipes:
            visual = &record->pipes;
            break;
        case PickupType::Barrels:
            visual = &record->barrels;
            break;
        case PickupType::Rocks:
            visual = &record->rocks;
            break;
        case PickupType::Haystacks:
            visual = &record->haystacks;
            break;
        case PickupType::Cows:
            visual = &record->cows;
            break;
    }
    if (visual != nullptr)
        if (engine::GameObject* g = visual->Get()) g->SetActive(true);
}

void PickupSystem::CompleteCheckpoint() {
    Refs r = Find();
    if (r.level == nullptr) {
        log().LogError("PickupSystem on \"" + gameObject().name() +
                       "\": no LevelMngr to count the checkpoint");
        return;
    }
    // Raised before the status check so that Checklevelstatus sees this stop counted: a second
    // stop makes it 2 first.
    ++r.level->checkpointNumber;
    r.level->Checklevelstatus();
}

void PickupSystem::SetDrag(float drag) {
    GameMngr* gm = GameMngr::instance.Get();
    engine::GameObject* truck = gm != nullptr ? gm->playerClone.Get() : nullptr;
    if (truck == nullptr) return;
    if (auto* body = truck->GetComponent<engine::Rigidbody>()) body->drag = drag;
}

// The first flag governs the panel object, the second its animator. The panel is activated before
// FadeIn is set and deactivated after it, so hiding still records the new value first.
void PickupSystem::Fade(bool shown, bool fadeIn) {
    GameMngr* gm = GameMngr::instance.Get();
    engine::GameObject* panel = gm != nullptr ? gm->fadePanel.Get() : nullptr;
    if (panel == nullptr) return;
    if (shown) panel->SetActive(true);
    if (auto* animator = panel->GetComponent<engine::Animator>()) animator->SetBool("FadeIn", fadeIn);
    if (!shown) panel->SetActive(false);
}

// Without a spot only the move is skipped; both routines carry on, so the cargo changes and the
// checkpoint still counts.
void PickupSystem::PlaceAtLeavePosition(kits::VehicleController& vehicle) {
    engine::GameObject* spot = leavePosition.Get();
    if (spot == nullptr) {
        log().LogError("PickupSystem on \"" + gameObject().name() +
                       "\": no leavePosition; the truck stays where it is");
        return;
    }
    vehicle.gameObject().SetPosition(spot->position());
    vehicle.gameObject().SetRotation(spot->rotation());
}

// Clears canControl a second time because it may have been set again, or another vehicle become
// active, during the wait since OnTriggerEnter.
void PickupSystem::StopTruck(kits::VehicleController& vehicle) {
    vehicle.KillEngine();
    vehicle.canControl = false;
}

void PickupSystem::Bind(engine::BindingRegistry& r) {
    using P = PickupSystem;
    r.Type<P>()
        .Field("selectTaskType", &P::selectTaskType)
        .Field("selectPickupType", &P::selectPickupType)
        .Field("leavePosition", &P::leavePosition)
        .Field("checkpointHeader", &P::checkpointHeader)
        .Field("checkpointMessage", &P::checkpointMessage);
}

}  // namespace game
