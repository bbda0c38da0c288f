/*
 * Opens and closes the checkpoint panel and returns the truck to the player. Showing a message
 * fills the header and passes the body to a typewriter; hiding it closes the panel and then looks
 * for a vehicle to restart. Each interface reference is tested separately, so a missing label does
 * not stop the rest.
 */
#include "game/gameplay/CheckpointMngr.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/SoundMngr.h"
#include "game/gameplay/TextWriterWithAnimation.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace game {

engine::Handle<CheckpointMngr> CheckpointMngr::instance;

void CheckpointMngr::Awake() {
    // The first live panel keeps the role; a later one takes it only when the handle reads as
    // empty.
    if (instance.Get() == nullptr) instance = *this;
}

void CheckpointMngr::ShowCheckpointMessage(std::string header, std::string message) {
    if (auto* sound = SoundMngr::Live()) sound->Popup();
    if (engine::Text* t = checkpointHeader.Get()) t->text = std::move(header);
    // Cleared before the panel opens, so the previous objective does not appear ahead of the new
    // one.
    if (engine::Text* t = checkpointMessage.Get()) t->text.clear();
    if (engine::GameObject* panel = checkpointContainer.Get()) panel->SetActive(true);
    // The default speed of 0.1 gives 1 - 0.1 = 0.9 s per character, so a higher value types
    // faster. The callback holds a handle instead of a raw pointer because the panel may be gone
    // by the time typing ends.
    auto writer =
        TextWriterWithAnimation::AddWriter_Static(checkpointMessage, message, 1.0f - textSpeed, true, false,
                                                  [self = engine::Handle<CheckpointMngr>(*this)]() {
                                                      if (CheckpointMngr* panel = self.Get())
                                                          panel->CompleteAction();
                                                  });
    if (writer == nullptr) {
        // Without a typewriter in the scene the objective still has to be readable.
        log().LogError(
            "CheckpointMngr: no TextWriterWithAnimation in the scene; the message is shown untyped");
        if (engine::Text* t = checkpointMessage.Get()) t->text = std::move(message);
    }
}

void CheckpointMngr::HideCheckpointMessage() {
    // Closing comes before the checks below, so the panel goes away even when they return early.
    if (engine::GameObject* panel = checkpointContainer.Get()) panel->SetActive(false);
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
    GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr) {
        log().LogError("CheckpointMngr: no level controller (GameMngr); the truck is left as it is");
        return;
    }
    engine::GameObject* truck = gm->playerClone.Get();
    // While the truck is hidden (the cows are still being walked in) there is nothing to give back.
    if (truck == nullptr || !truck->activeInHierarchy()) return;
    // The vehicle comes from the kit's scene manager, not from the truck object above, which
    // serves only to tell whether driving has begun.
    kits::VehicleController* vehicle = kits::VehicleSceneManager::Of(engine()).activePlayerVehicle.Get();
    if (vehicle == nullptr) {
        log().LogError("CheckpointMngr: no active player vehicle to give control back to");
        return;
    }
    vehicle->StartEngine();
    vehicle->canControl = true;
}

void CheckpointMngr::Bind(engine::BindingRegistry& r) {
    using C = CheckpointMngr;
    r.Type<C>()
        .StaticField("instance", &C::instance)
        .Field("checkpointContainer", &C::checkpointContainer)
        .Field("checkpointHeader", &C::checkpointHeader)
        .Field("checkpointMessage", &C::checkpointMessage)
        .Field("textSpeed", &C::textSpeed)
        .Op("ShowCheckpointMessage", &C::ShowCheckpointMessage)
        .Op("HideCheckpointMessage", &C::HideCheckpointMessage)
        .Op("CompleteAction", &C::CompleteAction);
}

}  // namespace game
