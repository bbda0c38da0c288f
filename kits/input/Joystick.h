#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/ui/ReservedArea.h"

namespace engine {
class BindingRegistry;
class Engine;
}  // namespace engine

namespace kits {

/// An on-screen joystick: a horizontal and a vertical axis, each -1..1 (right and up positive), 0 when
/// released. A finger (or the mouse) pressed on it drags a knob that stays inside its ring of
/// `radius` stick units (canvas units, shrunk by FitScale on a narrow canvas); the axes are the knob's offset over the radius, and lifting the finger
/// springs the knob back to the centre. Input sources other than a finger (the desktop's keys, a
/// scenario, the autopilot, a script) set the axes directly with SetAxes. `screenControl` marks the
/// player's joystick on a canvas (the window draws it and the keys, scenarios and autopilot drive it);
/// a scripted stick (a farmer's path) clears it. While the player's stick shows, the canvas keeps its
/// cards and control rows off the ring. Main thread only.
class Joystick : public engine::ReservedArea {
public:
    static constexpr std::string_view kTypeName = "Joystick";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    /// Ring radius in reference-canvas units.
    float radius = 110.0f;
    /// Where the ring's centre sits, in canvas units from the canvas's bottom-left corner (x right, y up).
    glm::vec2 fromBottomLeft{210.0f, 190.0f};
    bool screenControl = true;

    float Horizontal() const { return m_axes.x; }
    float Vertical() const { return m_axes.y; }
    /// Sets both axes, each clamped to -1..1 (anything not a number reads 0).
    void SetAxes(float horizontal, float vertical);
    void Release() { SetAxes(0, 0); }

    /// The share of the canvas's shorter side the stick's reach (the ring and the thumb's margin
    /// round it) may span at most.
    static constexpr float kMostOfShortSide = 0.55f;
    /// How much smaller than its own units the stick is shown on `canvas` (canvas units): 1 where its
    /// reach fits within kMostOfShortSide of the shorter side, less on a narrow canvas (an upright
    /// phone), where the ring, the knob and their distance from the corner all shrink together.
    float FitScale(glm::vec2 canvas) const;

    /// Whether a press `offset` stick units from the ring's centre (x right, y down) lands on it.
    bool Contains(glm::vec2 offset) const;
    /// A finger went down on, or moved while holding, the knob, `offset` stick units from the centre
    /// (x right, y down): the knob follows it within the ring.
    void Drag(glm::vec2 offset);
    /// The knob's offset from the centre in stick units (y down), as drawn: inside the ring even when
    /// the keys push both axes fully.
    glm::vec2 knobOffset() const;

    /// The player's joysticks that are showing (screenControl set, object active in the hierarchy).
    static std::vector<Joystick*> Shown(engine::Engine& engine);
    /// The same into `out` (cleared first), which a caller keeps between frames so it allocates nothing.
    static void Shown(engine::Engine& engine, std::vector<Joystick*>& out);

    void OnDisable() override { Release(); }
    void Reserve(glm::vec2 canvas, std::vector<engine::UiRect>& out,
                 std::vector<engine::UiRect>& yielding) const override;

private:
    glm::vec2 m_axes{0.0f};
};

}  // namespace kits
