/*
 * Resets per-scene state when a truck starts, publishing that truck through a static handle.
 */
#include "game/cargo/Car_Manager.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace game {

engine::Handle<Car_Manager> Car_Manager::instance;

void Car_Manager::Bind(engine::BindingRegistry& r) {
    r.Type<Car_Manager>()
        .StaticField("instance", &Car_Manager::instance)
        .Field("mirror", &Car_Manager::mirror);
}

void Car_Manager::Start() {
    instance = *this;
    time().SetTimeScale(1);
    // Found by position, so reordering the truck's children changes which object this is.
    mirror = gameObject().GetChild(4);
}

}  // namespace game
