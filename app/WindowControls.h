#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <optional>

#include "engine/core/Handle.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "kits/input/Joystick.h"
#include "kits/input/KeyboardDriver.h"
#include "kits/input/TouchDriver.h"

namespace engine {
class CanvasLayout;
class Engine;
}  // namespace engine

namespace app {

/// What the player's mouse, fingers and keys do in the window build, in one place:
/// - in a level, a tap on the minimap opens the full map and, while it shows, any tap closes it
///   (DrivingHud::Tap);
/// - a press and release on the same drawn button clicks it (Button::Click, so an inactive or
///   non-interactable button does nothing); each finger (and the mouse) presses its own button;
/// - while the driving controls are up (the level's driving canvas is shown and the player's truck
///   takes control), fingers and the mouse on the on-screen controls of the vehicle kit's
///   mobile-control mode drive it (TouchDriver): pedals, left/right buttons, the wheel, tilt (the
///   accelerometer where there is one; on a desktop the mouse's horizontal position while it holds
///   nothing stands in) with its recenter button;
/// - a press on a scroll view's content (the level strip, a long text) that moves past the tap slop
///   (16 px on a 160 dpi screen, more on a denser one) drags the content with that finger, and a
///   flick coasts on after the lift (ScrollRect); such a press is no tap on the button it started
///   on; a press that stays within the slop is a tap. The mouse wheel scrolls the view under it;
/// - dragging with a button or finger held (and no scroll view taking it) sets the input axes "Mouse X" / "Mouse Y" (0.1 per
///   reference-canvas pixel of movement this frame, y up), 0 otherwise;
/// - arrows / WASD drive and Space is the handbrake (see KeyboardDriver): written to the active player
///   vehicle's input while its canControl is set, every frame a key is held and once more (idle) when
///   the last one is let go, so that otherwise other input sources drive;
/// - while an on-screen joystick shows, a press on its ring drags its knob (the knob follows the pointer
///   within the ring and springs back on release), and arrows / WASD push it instead of driving;
/// - H sounds the horn through the first live component that binds an operation "HornButton";
/// - Esc clicks the drawn "ResumeButton" while the pause panel is open, else the drawn "PauseButton";
/// - losing the focus lets go of every key and tells the engine (application focus); minimising the
///   window pauses the application and restoring it resumes.
/// Main thread; lives as long as the window loop.
class WindowControls {
public:
    explicit WindowControls(engine::Engine& engine) : m_engine(engine) {}

    /// Applies one event against the layout the player saw; false when the window is to close.
    bool Handle(const engine::InputEvent& event, const engine::CanvasLayout& layout);
    /// Once a frame, before the engine runs it: the pointer axes and the driving controls.
    /// `realDt` springs the wheel back; `sensorTilt` is the device's tilt in degrees when it has an
    /// accelerometer; `safe` the screen's safe-area insets.
    void BeginFrame(const engine::CanvasLayout& layout, double realDt = 0,
                    std::optional<float> sensorTilt = std::nullopt, kits::SafeInsets safe = {});

    const kits::KeyboardDriver& driver() const { return m_driver; }
    const kits::TouchDriver& touch() const { return m_touch; }
    /// Whether the on-screen driving controls are up (as of the last BeginFrame).
    bool touchShown() const { return m_touchShown; }
    /// The buttons held down this moment (to draw them pressed).
    bool IsPressed(const engine::Button& button) const;

private:
    void Key(engine::Key key, bool down, const engine::CanvasLayout& layout);
    void Horn();
    void Drive();
    bool DrivingShown() const;
    /// Whether a pointer is dragging `view` already.
    bool Dragged(const engine::ScrollRect& view) const;
    /// The keys on the showing joystick; true while a joystick shows (then they do not drive).
    bool KeysOnJoystick();

    engine::Engine& m_engine;
    kits::KeyboardDriver m_driver;
    kits::TouchDriver m_touch;
    bool m_touchShown = false;
    std::map<long long, engine::Handle<engine::Button>> m_pressed;  // by pointer
    std::map<long long, bool> m_held;                               // pointers down, not on the controls
    float m_mouseTilt = 0;
    glm::vec2 m_window{0.0f};
    bool m_pointerHeld = false;
    glm::vec2 m_drag{0.0f};
    bool m_wasDriving = false;
    engine::Handle<kits::Joystick> m_stick;  // the joystick a finger holds
    long long m_stickPointer = 0;            // and which pointer that is
    bool m_keysOnStick = false;
    std::map<long long, engine::Handle<engine::ScrollRect>> m_scrolling;  // the view each pointer drags
    double m_clock = 0;  // real seconds, as BeginFrame counted them: the scroll drags' time line
};

}  // namespace app
