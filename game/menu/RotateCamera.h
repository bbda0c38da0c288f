#pragma once

#include "engine/core/Component.h"

namespace game {

/// Turns its object with the player's drag: every frame by −"Mouse Y" × speed × dt about its own
/// horizontal axis and "Mouse X" × speed × dt about its own vertical axis, then takes the pitch and yaw
/// of the scene's main camera with zero roll (on the main camera itself: it drops any roll the turn
/// added). Without a main camera only the turn applies.
class RotateCamera : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RotateCamera";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    /// Degrees per second per unit of pointer movement.
    float MouseRotateSpeed = 80.0f;

    void Update() override;
};

}  // namespace game
