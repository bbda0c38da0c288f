#include "game/promo/InterstitialOnEnable.h"

#include "engine/bindings/Bindings.h"
#include "game/promo/CrossPromoService.h"

namespace game {

void InterstitialOnEnable::Bind(engine::BindingRegistry& r) {
    r.Type<InterstitialOnEnable>();
}

void InterstitialOnEnable::OnDisable() {
    // Only a deactivated object hides the icon, not a component switched off by itself.
    if (gameObject().activeInHierarchy()) return;
    if (auto* promo = CrossPromoService::Live()) promo->HideCrossPromotionIcon();
}

}  // namespace game
