#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// The one-handed driving setting: cruise (the truck holds the speed it had when the gas was let
/// go, until the brake is touched). Saved under "CruiseControl" (0 off, 1 on), shown by the tick on
/// its button, and handed to the player's truck every frame, so a change on the pause panel takes
/// effect in the running level. Lives beside the options of the menu's settings and the pause panel.
class DrivingAssists : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DrivingAssists";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    /// The tick shown on the cruise button while cruise is on.
    engine::Handle<engine::GameObject> cruiseSelection;

    /// Turns cruise on or off and saves it.
    void ToggleCruise();
    bool cruiseOn() const;

    void OnEnable() override;
    void Update() override;
};

}  // namespace game
