#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// What the menu asks of the cross-promotion controller: show and hide its icon. The controller (a
/// surviving component) implements it and registers itself; callers go through Live(), the one place
/// that tests whether there is a controller, and skip the call when there is none. Main thread only.
class CrossPromoService {
public:
    virtual ~CrossPromoService() = default;

    virtual void ShowCrossPromotionIcon() = 0;
    virtual void HideCrossPromotionIcon() = 0;

    /// The registered controller, or nullptr when none exists (or it was destroyed).
    static CrossPromoService* Live();
    /// Makes `controller` the live one unless a live one is registered already (the first one wins).
    /// `controller` must also be a CrossPromoService; anything else is ignored.
    static void Register(engine::Component& controller);

private:
    static engine::Handle<engine::Component> s_controller;
};

}  // namespace game
