#include "game/GameBindings.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameTypes.h"
#include "game/promo/PromoAddresses.h"
#include "game/scenes/BuildOrder.h"
#include "kits/KitTypes.h"

#ifndef HAULROAD_TIME_SERVER
#define HAULROAD_TIME_SERVER ""
#endif

namespace game {

void Boot(engine::Engine& engine) {
    if (engine::PhysicsWorld::Of(engine) == nullptr)
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
    kits::RegisterKitTypes(engine.bindings());
    RegisterGameTypes(engine.bindings());
    PromoAddresses::Of(engine);
    engine.SetBuildOrder(scenes::BuildOrder());
    // The daily rewards' network time service is a setting of the build; without one they use the
    // device clock. A run may name another (`--time-server`) after booting.
    if (engine.platform().timeServerUrl.empty()) engine.platform().timeServerUrl = HAULROAD_TIME_SERVER;
}

}  // namespace game
