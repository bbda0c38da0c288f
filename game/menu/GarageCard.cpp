/*
 * Redraws the garage card each frame from the menu controller's current truck index, so it needs
 * no notice when the truck or the balance changes. The index is checked separately against the
 * figures and the prices, as the two lists may differ in length.
 */
#include "game/menu/GarageCard.h"

#include <algorithm>
#include <cstdio>

#include "engine/store/PersistentStore.h"
#include "engine/core/Engine.h"
#include "game/core/Wallet.h"
#include "game/menu/MenuMngr.h"

namespace game {

void GarageCard::Update() {
    const MenuMngr* menu = MenuMngr::instance.Get();
    if (menu == nullptr) return;
    const int index = menu->vehicleIndex;
    const bool known = index >= 0 && index < static_cast<int>(trucks.size());
    if (engine::Text* t = nameText.Get()) t->text = known ? trucks[static_cast<size_t>(index)].name : std::string();
    if (engine::Text* t = figuresText.Get()) {
        if (known) {
            const Figures& f = trucks[static_cast<size_t>(index)];
            char line[128];
            std::snprintf(line, sizeof line, "%d km/h  \u00b7  %d kW  \u00b7  %.0f t", f.topSpeedKmh, f.powerKw, f.loadTonnes);
            t->text = line;
        } else {
            t->text.clear();
        }
    }
    // Bounded by both the bars wired up and the measures that exist, so a shorter or longer list
    // stays within the arrays.
    for (size_t i = 0; i < bars.size() && i < static_cast<size_t>(kBarCount); ++i) {
        engine::Image* fill = bars[i].Get();
        if (fill == nullptr) continue;
        fill->SetEnabled(known);
        if (known) fill->SetFillAmount(BarShare(static_cast<int>(i), trucks[static_cast<size_t>(index)].measures[i]));
    }
    if (engine::Button* buy = buyButton.Get()) {
        const bool priced = index >= 0 && index < static_cast<int>(menu->vehiclePrices.size());
        // An unpriced truck short-circuits before the wallet is asked; the index 0 inside merely
        // keeps the subscript valid.
        buy->looksDisabled =
            !priced || !Wallet(engine().store()).CanAfford(menu->vehiclePrices[static_cast<size_t>(priced ? index : 0)]);
    }
}

float GarageCard::BarShare(int bar, float figure) {
    if (bar < 0 || bar >= kBarCount) return 0.0f;
    const Bar& b = kBars[bar];
    // For Speed, 85 km/h gives (85 - 50) / (120 - 50) = 0.5, while 50 gives 0 and is raised to the
    // 0.05 stub.
    return std::clamp((figure - b.empty) / (b.full - b.empty), 0.05f, 1.0f);
}

void GarageCard::Bind(engine::BindingRegistry& r) {
    r.Type<GarageCard>()
        .Field("nameText", &GarageCard::nameText)
        .Field("figuresText", &GarageCard::figuresText)
        .Field("buyButton", &GarageCard::buyButton);
}

}  // namespace game
