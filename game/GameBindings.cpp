#include "game/GameBindings.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameTypes.h"
#include "game/promo/PromoAddresses.h"
#include "game/scenes/BuildOrder.h"
#include "kits/KitTypes.h"

namespace game {

void Boot(engine::Engine& engine) {
    if (engine::PhysicsWorld::Of(engine) == nullptr)
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
    kits::RegisterKitTypes(engine.bindings());
    RegisterGameTypes(engine.bindings());
    PromoAddresses::Of(engine);
    engine.SetBuildOrder(scenes::BuildOrder());
}

}  // namespace game
