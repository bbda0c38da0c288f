/*
 * Turns the saved vehicle choice into one activated model: Start reads the index into TruckNo,
 * corrects it there if it is out of range, and ParkedTruck then resolves it to an object.
 */
#include "game/cargo/PlayerOnEnable.h"

#include <string>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"

namespace game {

engine::Handle<PlayerOnEnable> PlayerOnEnable::instance;

void PlayerOnEnable::Bind(engine::BindingRegistry& r) {
    using P = PlayerOnEnable;
    r.Type<PlayerOnEnable>()
        .StaticField("instance", &P::instance)
        .Field("Trucks", &P::Trucks)
        .Field("TruckNo", &P::TruckNo);
}

engine::GameObject* PlayerOnEnable::ParkedTruck() const {
    // Needed even after Start's correction: with an empty list, 0 >= 0 holds, so truck 0 also
    // gives nullptr and Start activates nothing.
    if (TruckNo < 0 || TruckNo >= static_cast<int>(Trucks.size())) return nullptr;
    return Trucks[static_cast<size_t>(TruckNo)].Get();
}

void PlayerOnEnable::Start() {
    instance = *this;
    TruckNo = store().GetInt(keys::kSelectedVehicle);
    if (TruckNo < 0 || TruckNo >= static_cast<int>(Trucks.size())) {
        log().LogError("PlayerOnEnable: saved truck index " + std::to_string(TruckNo) +
                       " is outside Trucks (" + std::to_string(Trucks.size()) + " models); showing truck 0");
        // Reset only after the message is built, so the log names the rejected index; the stored
        // value is not rewritten here.
        TruckNo = 0;
    }
    if (engine::GameObject* truck = ParkedTruck()) truck->SetActive(true);
}

}  // namespace game
