#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace kits {
class VehicleSceneManager;
class VehicleSettings;
}  // namespace kits

namespace game {

/// The settings for driving with one hand or the other: cruise (the truck holds the speed it had
/// when the gas was let go, until the brake is touched), saved under "CruiseControl", and the
/// left-handed HUD (pedals left, steering right), saved under "LeftHanded" (each 0 off, 1 on). Each
/// is shown by the tick on its button and handed to the truck and the vehicle kit every frame, so a
/// change on the pause panel takes effect in the running level. Lives beside the options of the
/// menu's settings and the pause panel, and on the level controller's object.
class DrivingAssists : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DrivingAssists";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    /// The tick shown on the cruise button while cruise is on.
    engine::Handle<engine::GameObject> cruiseSelection;
    /// The tick shown on the left-handed button while the HUD is mirrored.
    engine::Handle<engine::GameObject> leftHandedSelection;

    /// Turns cruise on or off and saves it.
    void ToggleCruise();
    bool cruiseOn() const;
    /// Mirrors the driving HUD or puts it back, and saves it.
    void ToggleLeftHanded();
    bool leftHandedOn() const;

    void OnEnable() override;
    void Update() override;

private:
    // The vehicle kit's parts, found once: a search among the roots every frame costs more than
    // the rest of the update.
    engine::Handle<kits::VehicleSettings> m_settings;
    engine::Handle<kits::VehicleSceneManager> m_manager;
};

}  // namespace game
