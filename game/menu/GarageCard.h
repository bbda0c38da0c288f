#pragma once

#include <string>
#include <vector>

#include "engine/bindings/Bindings.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

/// The garage's card for the truck on show: its name and its figures, and the buy button looking
/// unavailable while the balance is short of the price (it still opens the not-enough-money panel
/// when tapped). Follows the menu controller's `vehicleIndex` and wallet every frame; shows nothing
/// for a truck it has no figures for. Main thread; scene data sets its fields.
class GarageCard : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GarageCard";
    std::string_view TypeName() const override { return kTypeName; }

    /// What the card says about each truck, in garage order.
    struct Figures {
        std::string name;
        int topSpeedKmh = 0;
        int powerKw = 0;
        float loadTonnes = 0;
    };
    std::vector<Figures> trucks;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> figuresText;
    engine::Handle<engine::Button> buyButton;

    void Update() override;
    static void Bind(engine::BindingRegistry& registry);
};

}  // namespace game
