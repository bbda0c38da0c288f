#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>

#include "app/CowWalker.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/VehicleInput.h"

namespace engine {
class CanvasLayout;
class Engine;
}  // namespace engine
namespace kits {
class VehicleController;
}

namespace app {

class WindowControls;

/// A player's fingers on the screen, playing the loaded career level to its result panel by touch
/// alone. It reads what the screen shows: where the route line leads (the autopilot's judgement of
/// where to steer and how fast to go along it), the front wheels, the checkpoint cards and the refuel
/// offer. It works the on-screen controls of the saved control mode with fingers (the pedals held for
/// a share of the frames, the wheel turned round by a finger on its rim, an arrow button held while
/// the front wheels are short of the angle wanted, or the device leaned in tilt mode), walks the cows
/// in with the on-screen joystick, and taps the cards' close buttons and the refuel button where they
/// are drawn. The truck gets no input but what the touch controls write: the judgement's own input is
/// taken back every frame.
///
/// The fingers go out through the `touch` callback, in window pixels, for the caller to push into the
/// window's event queue; they reach the game with the next frame's events. Call Step once a frame
/// before the window's events are read, with the layout the player last saw. Main thread; one per
/// level run, the engine, the controls and the layout outliving it.
class TouchPlayer {
public:
    enum class Action { Down, Move, Up };
    using Touch = std::function<void(Action action, long long finger, glm::vec2 pixel)>;
    /// The saved control modes ("ControlType").
    enum Mode { kWheel = 0, kButtons = 1, kTilt = 2 };

    TouchPlayer(engine::Engine& engine, const WindowControls& controls, int mode, Touch touch);

    /// Works the fingers for the frame about to run, `dt` seconds long; returns the device's tilt in
    /// degrees for that frame in tilt mode (the phone as the player holds it), nothing otherwise.
    std::optional<float> Step(const engine::CanvasLayout& layout, double dt);

    /// Whether the level's result panel shows.
    static bool ResultShown();

    /// Checkpoint cards closed by a tap.
    int cardsClosed() const { return m_cardsClosed; }
    /// Every finger put on the glass: pedal presses, wheel grips, button presses, taps.
    int presses() const { return m_presses; }
    /// Times the judgement had to back the truck out of a spot it was stuck in (a yard too tight, a
    /// wall hit).
    int recoveries() const { return m_recoveries; }
    /// Cows walked into the truck with the joystick.
    int cowsWalked() const { return m_walker.cowsLoaded(); }

private:
    void Hold(long long finger, glm::vec2 pixel, bool down);
    void Drive(const kits::VehicleInput& want, const kits::VehicleController& truck);
    void LiftAll();
    bool TapDrawn(const engine::CanvasLayout& layout, const char* name);
    void WalkCow(const engine::CanvasLayout& layout);

    engine::Engine& m_engine;
    const WindowControls& m_controls;
    int m_mode;
    Touch m_touch;
    kits::Autopilot m_judgement;
    CowWalker m_walker;
    std::map<long long, bool> m_held;
    float m_gasShare = 0, m_brakeShare = 0, m_fingerAngle = 0, m_tilt = 0;
    bool m_wasRecovering = false;
    int m_cardsClosed = 0;
    int m_presses = 0;
    int m_recoveries = 0;
};

}  // namespace app
