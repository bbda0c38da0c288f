/*
 * Keeps the controller as a component handle and casts it to the interface on each Live() call, so
 * a destroyed one frees the place for the next Register.
 */
#include "game/promo/CrossPromoService.h"

namespace game {

engine::Handle<engine::Component> CrossPromoService::s_controller;

CrossPromoService* CrossPromoService::Live() {
    return dynamic_cast<CrossPromoService*>(s_controller.Get());
}

void CrossPromoService::Register(engine::Component& controller) {
    if (Live() != nullptr || dynamic_cast<CrossPromoService*>(&controller) == nullptr) return;
    s_controller = engine::Handle<engine::Component>(controller);
}

}  // namespace game
