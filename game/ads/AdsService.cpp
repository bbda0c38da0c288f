/*
 * Keeps the one handle through which callers reach the controller; once that component is gone,
 * Live() gives null and Register accepts another.
 */
#include "game/ads/AdsService.h"

namespace game {

engine::Handle<engine::Component> AdsService::s_controller;

AdsService* AdsService::Live() {
    return dynamic_cast<AdsService*>(s_controller.Get());
}

void AdsService::Register(engine::Component& controller) {
    if (Live() != nullptr || dynamic_cast<AdsService*>(&controller) == nullptr) return;
    s_controller = engine::Handle<engine::Component>(controller);
}

}  // namespace game
