/*
 * Runs the two-stage cow loading as a reaction to trigger entries. OnTriggerEnter makes the
 * immediate changes and starts a routine for the delayed ones; the first routine brings out the
 * second cow, and the second hands over to driving. Both stages switch children of the same
 * loading set, found through the truck selector, so the child order in the scene is part of the
 * contract.
 */
#include "game/cargo/pickCows.h"

#include <string>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/cargo/PlayerOnEnable.h"
#include "game/core/Tags.h"
#include "game/gameplay/GameMngr.h"

namespace game {

namespace {

// A short list and an empty handle both give nullptr, which the helpers below accept, so callers
// can pass the result on without testing it.
engine::GameObject* At(const std::vector<engine::Handle<engine::GameObject>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

/// The parked truck's loading set (its first child), or nullptr.
engine::GameObject* LoadingSet() {
    PlayerOnEnable* selector = PlayerOnEnable::instance.Get();
    if (selector == nullptr) return nullptr;
    engine::GameObject* truck = selector->ParkedTruck();
    return truck != nullptr ? truck->GetChild(0) : nullptr;
}

void SetChild(engine::GameObject* parent, size_t index, bool shown) {
    if (parent == nullptr) return;
    if (engine::GameObject* child = parent->GetChild(index)) child->SetActive(shown);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

/// Hides children 0 and 1 of the cow's first child (the cow walking in the yard).
void HideWalkingCow(engine::GameObject* cow) {
    engine::GameObject* model = cow != nullptr ? cow->GetChild(0) : nullptr;
    SetChild(model, 0, false);
    SetChild(model, 1, false);
}

}  // namespace

void pickCows::Bind(engine::BindingRegistry& r) {
    r.Type<pickCows>().Field("playerCows", &pickCows::playerCows).Field("VClook", &pickCows::VClook);
}

void pickCows::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& entering = other.gameObject();
    const bool first = entering.CompareTag(tags::kCowInTruck1);
    const bool second = entering.CompareTag(tags::kCowInTruck2);
    // Other colliders leave here, before the scene check, so they never log an error.
    if (!first && !second) return;
    // Each fragment starts with a space so that it can follow "lacks" directly, as in "the scene
    // lacks a level controller".
    std::string missing;
    if (playerCows.size() < 2 || VClook.size() < 2) missing += " two cows and two views";
    if (PlayerOnEnable::instance.Get() == nullptr || LoadingSet() == nullptr) missing += " a parked truck";
    if (GameMngr::instance.Get() == nullptr) missing += " a level controller";
    if (!missing.empty())
        log().LogError("pickCows on \"" + gameObject().name() + "\": the scene lacks" + missing +
                       "; those steps are skipped");
    if (first) {
        // This hides parts of the cow's model, not the cow object itself, which stays active until
        // the routine switches it off 2 s later.
        HideWalkingCow(At(playerCows, 0));
        SetShown(At(VClook, 0), true);
        SetChild(LoadingSet(), 0, true);
        StartCoroutine(WaitBeforeAssigningCow());
    }
    if (second) {
        SetShown(At(VClook, 1), true);
        StartCoroutine(WaitBeforeAssigningCow2());
        SetChild(LoadingSet(), 1, true);
        HideWalkingCow(At(playerCows, 1));
    }
}

engine::Routine pickCows::WaitBeforeAssigningCow() {
    co_await engine::WaitForSeconds(2);
    SetShown(At(VClook, 0), false);
    // The set is looked up after the wait rather than kept across it, so a selector that has gone
    // in the meantime gives nullptr and the two swaps below do nothing.
    engine::GameObject* set = LoadingSet();
    SetChild(set, 3, false);
    SetChild(set, 4, true);
    SetShown(At(playerCows, 0), false);
    SetShown(At(playerCows, 1), true);
}

engine::Routine pickCows::WaitBeforeAssigningCow2() {
    // Child 4, shown at the end of the first cow's routine, is hidden ahead of the wait, so its
    // removal does not take the extra second.
    SetChild(LoadingSet(), 4, false);
    co_await engine::WaitForSeconds(1);
    SetShown(At(VClook, 1), false);
    SetShown(At(playerCows, 1), false);
    // The camera, both canvases and the drivable truck belong to the level controller, so these
    // four switches are made together or not at all.
    if (GameMngr* gm = GameMngr::instance.Get()) {
        SetShown(gm->CameraDrive.Get(), true);
        SetShown(gm->CanvesJoystick.Get(), false);
        SetShown(gm->CanvesDrive.Get(), true);
        SetShown(gm->playerClone.Get(), true);
    }
    if (PlayerOnEnable* selector = PlayerOnEnable::instance.Get()) SetShown(selector->ParkedTruck(), false);
}

}  // namespace game
