/*
 * Filters trigger contacts by tag and passes them on as show and hide calls to the level
 * controller, looked up anew on each contact, so the station keeps no handle of its own.
 */
#include "game/gameplay/Drive_FuelStation.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/GameMngr.h"

namespace game {

namespace {
// Stay and exit pass the same station flag, and nothing here clears it.
GameMngr* Controller(Drive_FuelStation& station, bool& reported) {
    GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr && !reported) {
        // Stay fires at every physics step; one line says it all.
        reported = true;
        station.log().LogError("Drive_FuelStation on \"" + station.gameObject().name() +
                               "\": no level controller (GameMngr); the station does nothing");
    }
    return gm;
}
}  // namespace

void Drive_FuelStation::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The call repeats while contact lasts, so a button hidden by a refill comes back.
    if (GameMngr* gm = Controller(*this, m_reportedMissing)) gm->FuelRefillButtonShow();
}

void Drive_FuelStation::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (GameMngr* gm = Controller(*this, m_reportedMissing)) gm->FuelRefillButtonHide();
}

void Drive_FuelStation::Bind(engine::BindingRegistry& r) {
    r.Type<Drive_FuelStation>();
}

}  // namespace game
