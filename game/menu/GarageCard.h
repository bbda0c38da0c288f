#pragma once

#include <string>
#include <vector>

#include "engine/bindings/Bindings.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// The garage's card for the truck on show: its name, its figures and a bar for each of the measures
/// that tell the trucks apart (kBars, on scales fixed for all of them), and the buy button looking
/// unavailable while the balance is short of the price (it still opens the not-enough-money panel
/// when tapped). Follows the menu controller's `vehicleIndex` and wallet every frame; shows nothing
/// for a truck it has no figures for. Main thread; scene data sets its fields.
class GarageCard : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GarageCard";
    std::string_view TypeName() const override { return kTypeName; }

    /// One bar of the card: what it measures and the figures at its empty and full ends.
    struct Bar {
        const char* label;
        float empty;
        float full;
    };
    /// Top speed (km/h), pull (kW per tonne), grip (tyre friction slip), braking (m/s² at full
    /// brake), tank (fuel a full tank holds), in the order of `Figures::measures`.
    static constexpr int kBarCount = 5;
    static constexpr Bar kBars[kBarCount] = {
        {"Speed", 50.0f, 120.0f}, {"Pull", 15.0f, 45.0f}, {"Grip", 0.9f, 1.4f},
        {"Braking", 3.0f, 5.0f},      {"Tank", 60.0f, 150.0f},
    };
    /// How full bar `bar` stands for `figure`: 0..1 along its scale, never quite empty so that even
    /// the weakest truck shows a stub.
    static float BarShare(int bar, float figure);

    /// What the card says about each truck, in garage order.
    struct Figures {
        std::string name;
        int topSpeedKmh = 0;
        int powerKw = 0;
        float loadTonnes = 0;
        /// The figures behind the bars, in the order of kBars.
        float measures[kBarCount] = {};
    };
    std::vector<Figures> trucks;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> figuresText;
    /// The bars' fills (gauges), in the order of kBars; hidden for a truck without figures.
    std::vector<engine::Handle<engine::Image>> bars;
    engine::Handle<engine::Button> buyButton;

    void Update() override;
    static void Bind(engine::BindingRegistry& registry);
};

}  // namespace game
