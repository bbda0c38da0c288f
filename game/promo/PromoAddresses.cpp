/*
 * Derives the four addresses from one server base and keeps them as a system of the engine,
 * created on the first call of Of().
 */
#include "game/promo/PromoAddresses.h"

#include <memory>

#include "engine/core/Engine.h"

#ifndef HAULROAD_PROMO_SERVER
#define HAULROAD_PROMO_SERVER ""
#endif

namespace game {

std::string_view PromoAddresses::BuildServer() {
    return HAULROAD_PROMO_SERVER;
}

void PromoAddresses::UseServer(std::string_view base) {
    // Copied first, so `base` may even view one of the fields assigned below. A base "S/" gives
    // "S/games/".
    const std::string b(base);
    const bool none = b.empty();
    settingsUrl = none ? "" : b + "settings.txt";
    feedUrl = none ? "" : b + "feed.txt";
    picturesFolderUrl = none ? "" : b + "games/";
    pictureUrl = none ? "" : b + "img_cp/256-android2.png";
}

PromoAddresses& PromoAddresses::Of(engine::Engine& engine) {
    if (auto* found = engine.FindSystem<PromoAddresses>()) return *found;
    auto made = std::make_unique<PromoAddresses>();
    made->UseServer(BuildServer());
    return engine.AddSystem(std::move(made));
}

}  // namespace game
