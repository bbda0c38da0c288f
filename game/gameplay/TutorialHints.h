#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/MobileController.h"

namespace kits {
class VehicleSettings;
}

namespace engine {
class BindingRegistry;
class RectLayout;
}  // namespace engine

namespace game {

/// The first drive's hints: on the first play of the career's first level, one small card at a time
/// tells a new driver what to do, placed at the top right on the pedals' side, under the top bar and clear of the control rows (in the sky when upright), and naming
/// where the steering of the control mode and the map are, and goes once the driver has done it:
/// hold the gas, steer, follow the route line and the arrow, read the map, brake before the zone.
/// The card waits for the level's first message to be closed, hides while a checkpoint message is
/// up and whenever the driving controls are off the screen (pause, result). When the last hint is
/// done (or the level is completed) the saved flag "TutorialDone" is set and the hints never show
/// again, until Replay (the How To Play panel's Show Hints button) clears it. In the menu, where
/// `card` is unset, only Replay does anything. Main thread.
class TutorialHints : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TutorialHints";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    /// What the current card asks for, in the order they come.
    enum class Step { Gas = 0, Steer, Route, Map, Brake, Done };

    /// What shows and hides with the hints, the card in it (a UI object with a RectLayout) and
    /// its words.
    engine::Handle<engine::GameObject> card;
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::Text> text;
    /// The career level that teaches.
    int level = 0;
    /// How long a pedal or the steering must be held, in game seconds, to count as done.
    float holdSeconds = 1.0f;
    /// Metres the truck drives while the route and the map hints show before they count as read.
    float readMetres = 40.0f;

    Step step() const { return m_step; }
    /// The card's words for `step` in control mode `mode`, the HUD mirrored for the left hand or not
    /// (empty when Done).
    static std::string Words(Step step, kits::MobileController mode, bool leftHanded);
    /// Where the card goes for `step` in `mode`: at the top right under the top bar, clear of the truck and
    /// the control rows, in either hand's layout, or in the sky at the top right upright.
    static void PlaceFor(Step step, kits::MobileController mode, bool leftHanded, engine::RectLayout& layout);

    /// Shows the hints again on the next run of the teaching level.
    void Replay();

    void Start() override;
    void Update() override;

private:
    void Show(bool shown);
    /// Places and words the card for the current step and control mode, and shows it.
    void Present();
    void Advance();
    Step m_step = Step::Done;
    double m_held = 0;
    double m_driven = 0;
    kits::MobileController m_placedFor = kits::MobileController::TouchScreen;
    Step m_placedStep = Step::Done;
    bool m_placedLeft = false;
    bool m_messageSeen = false;
    /// The vehicle kit's settings, kept once found (their handle lapses with the scene).
    engine::Handle<kits::VehicleSettings> m_settings;
};

}  // namespace game
