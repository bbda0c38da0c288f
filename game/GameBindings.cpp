#include "game/GameBindings.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameTypes.h"
#include "game/promo/PromoAddresses.h"
#include "game/scenes/BuildOrder.h"
#include "game/scenes/CareerFile.h"
#include "game/scenes/TruckFile.h"
#include "kits/KitTypes.h"
#include "kits/ads/AdNetwork.h"

#ifndef HAULROAD_TIME_SERVER
#define HAULROAD_TIME_SERVER ""
#endif

namespace game {

void Boot(engine::Engine& engine) {
    if (engine::PhysicsWorld::Of(engine) == nullptr)
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
    if (engine.FindSystem<kits::AdNetwork>() == nullptr) engine.AddSystem(std::make_unique<kits::AdNetwork>());
    kits::RegisterKitTypes(engine.bindings());
    RegisterGameTypes(engine.bindings());
    PromoAddresses::Of(engine);
    engine.SetBuildOrder(scenes::BuildOrder());
    // The daily rewards' network time service is a setting of the build; without one they use the
    // device clock. A run may name another (`--time-server`) after booting.
    if (engine.platform().timeServerUrl.empty()) engine.platform().timeServerUrl = HAULROAD_TIME_SERVER;
    // A broken level file is said at once, in every mode, not when a level fails to build.
    if (const std::string problem = scenes::CareerFileProblem(); !problem.empty()) {
        engine.log().LogError("career: " + problem);
        std::fprintf(stderr, "haulroad: %s\n", problem.c_str());
    }
    if (const std::string problem = scenes::TruckFileProblem(); !problem.empty()) {
        engine.log().LogError("garage: " + problem + " (the trucks drive alike)");
        std::fprintf(stderr, "haulroad: %s\n", problem.c_str());
    }
}

}  // namespace game
