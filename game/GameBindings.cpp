#include "game/GameBindings.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameTypes.h"
#include "game/promo/PromoAddresses.h"
#include "game/scenes/BuildOrder.h"
#include "kits/KitTypes.h"
#include "kits/ads/AdNetwork.h"

namespace game {

void Boot(engine::Engine& engine) {
    if (engine::PhysicsWorld::Of(engine) == nullptr)
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
    if (engine.FindSystem<kits::AdNetwork>() == nullptr) engine.AddSystem(std::make_unique<kits::AdNetwork>());
    kits::RegisterKitTypes(engine.bindings());
    RegisterGameTypes(engine.bindings());
    PromoAddresses::Of(engine);
    engine.SetBuildOrder(scenes::BuildOrder());
}

}  // namespace game
