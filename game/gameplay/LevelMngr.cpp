/*
 * Leads the player through an ordered list of checkpoints and completes the level after the last
 * one. The shared state is `checkpointNumber`: Start schedules the first GetCheckpoint, and each
 * CheckpointComplete raises the number and lets Checklevelstatus either show the next checkpoint
 * or start Complete. Start also stores the truck's arrow in `DirectionalArrow::instance`, which
 * the later steps read through Arrow() and test for null each time.
 */
#include "game/gameplay/LevelMngr.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "game/cargo/DirectionalArrow.h"
#include "game/core/PlayerMngr.h"
#include "game/gameplay/GameMngr.h"
#include "kits/nav/PathLine.h"

namespace game {

void LevelMngr::Start() {
    // The truck is placed after the level object is activated, so its arrow is looked up here, at
    // the level's start, rather than when the level wakes.
    GameMngr* gm = GameMngr::instance.Get();
    // Every link is tested before the next one is followed, so a missing controller, truck,
    // PlayerMngr or arrow all end in the one error below. The checkpoint routine starts either
    // way.
    engine::GameObject* truck = gm != nullptr ? gm->playerClone.Get() : nullptr;
    PlayerMngr* record = truck != nullptr ? truck->GetComponent<PlayerMngr>() : nullptr;
    engine::GameObject* holder = record != nullptr ? record->ArrowsDric.Get() : nullptr;
    if (auto* arrow = holder != nullptr ? holder->GetComponent<DirectionalArrow>() : nullptr)
        DirectionalArrow::instance = *arrow;
    else
        log().LogError(
            "LevelMngr on \"" + gameObject().name() +
            "\": the player truck has no guidance arrow (PlayerMngr.ArrowsDric with a DirectionalArrow)");
    StartCoroutine(FirstCheckpoint());
}

// The arrow's `updateOn` is raised after GetCheckpoint, which is the step that gives the arrow its
// target.
engine::Routine LevelMngr::FirstCheckpoint() {
    co_await engine::WaitForSeconds(1);
    GetCheckpoint();
    if (DirectionalArrow* arrow = Arrow()) arrow->updateOn = true;
}

DirectionalArrow* LevelMngr::Arrow() const {
    return DirectionalArrow::instance.Get();
}

// Does not change `checkpointNumber`, so it can be called again to show the same checkpoint anew.
void LevelMngr::GetCheckpoint() {
    // With 3 checkpoints the numbers 0 to 2 pass and 3 is refused; an empty list refuses every
    // number. The return comes before anything is hidden, so the checkpoint on show stays.
    if (checkpointNumber < 0 || checkpointNumber >= static_cast<int>(checkpoints.size())) {
        log().LogError("LevelMngr on \"" + gameObject().name() + "\": no checkpoint " +
                       std::to_string(checkpointNumber) + " (the level has " +
                       std::to_string(checkpoints.size()) + ")");
        return;
    }
    // All are hidden before the current handle is tested, so a missing checkpoint leaves none on
    // show.
    for (auto& checkpoint : checkpoints)
        if (engine::GameObject* g = checkpoint.Get()) g->SetActive(false);
    engine::GameObject* current = checkpoints[static_cast<size_t>(checkpointNumber)].Get();
    if (current == nullptr) {
        log().LogError("LevelMngr on \"" + gameObject().name() + "\": checkpoint " +
                       std::to_string(checkpointNumber) + " is missing");
        return;
    }
    current->SetActive(true);
    DirectionalArrow* arrow = Arrow();
    if (arrow != nullptr) arrow->ArrowOn();
    // The checkpoint is already visible here. Without a child 0 the arrow and the path line keep
    // the aim they had.
    engine::GameObject* aim = current->GetChild(0);
    if (aim == nullptr) {
        log().LogError("LevelMngr: checkpoint \"" + current->name() + "\" has no target point (child 0)");
        return;
    }
    if (GameMngr* gm = GameMngr::instance.Get())
        if (kits::PathLine* line = gm->PathDraw.Get()) line->SetDestination(*aim);
    if (arrow != nullptr) arrow->target = *aim;
}

// With 3 checkpoints the numbers 0 to 2 go to GetCheckpoint and 3 starts the completion. An empty
// list completes at number 0, and a negative number also goes to GetCheckpoint, which logs it.
void LevelMngr::Checklevelstatus() {
    if (checkpointNumber < static_cast<int>(checkpoints.size())) {
        GetCheckpoint();
        return;
    }
    // A second call (a bound button pressed again) must not pay the level twice.
    if (m_completing) return;
    // Set before the routine starts, so a call made during its wait already finds it. Nothing here
    // clears it again.
    m_completing = true;
    StartCoroutine(Complete());
}

// Each call counts as one checkpoint reached, whichever object reports it, so callers must call it
// once per checkpoint.
void LevelMngr::CheckpointComplete() {
    ++checkpointNumber;
    Checklevelstatus();
}

// The arrow stays on during the wait, and the controller is looked up only afterwards.
engine::Routine LevelMngr::Complete() {
    co_await engine::WaitForSeconds(waitToComplete);
    if (DirectionalArrow* arrow = Arrow()) arrow->ArrowOff();
    if (GameMngr* gm = GameMngr::instance.Get())
        gm->LevelComplete();
    else
        log().LogError("LevelMngr: no level controller (GameMngr) to complete the level");
}

void LevelMngr::Bind(engine::BindingRegistry& r) {
    using L = LevelMngr;
    // The strings are the names used from outside, so they must stay the same when a C++ member is
    // renamed.
    r.Type<L>()
        .Field("fuelConsumptionRate", &L::fuelConsumptionRate)
        .Field("checkpoints", &L::checkpoints)
        .Field("checkpointNumber", &L::checkpointNumber)
        .Field("playerSpawnPoint", &L::playerSpawnPoint)
        .Field("waitToComplete", &L::waitToComplete)
        .Op("Checklevelstatus", &L::Checklevelstatus)
        .Op("CheckpointComplete", &L::CheckpointComplete)
        .Op("GetCheckpoint", &L::GetCheckpoint);
}

}  // namespace game
