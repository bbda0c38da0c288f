#include "app/TouchPlayer.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <utility>

#include "app/JoystickOnScreen.h"
#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasLayout.h"
#include "game/gameplay/GameMngr.h"
#include "kits/input/Joystick.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace app {

namespace {

// One finger for each thing a player's hands do at once.
enum Finger : long long { kGas = 1, kBrake = 2, kLeft = 3, kRight = 13, kWheel = 23, kTap = 4, kStick = 5 };

/// The pedals and the arrow buttons are on or off: held for a share of the frames as the judgement
/// asks (half the throttle is the pedal held every other frame).
bool Pulse(float& share, float amount) {
    share += std::clamp(amount, 0.0f, 1.0f);
    if (share < 1.0f) return false;
    share -= 1.0f;
    return true;
}

}  // namespace

TouchPlayer::TouchPlayer(engine::Engine& engine, const WindowControls& controls, int mode, Touch touch)
    : m_engine(engine), m_controls(controls), m_mode(mode), m_touch(std::move(touch)), m_judgement(engine),
      m_walker(engine, false) {}

bool TouchPlayer::ResultShown() {
    const game::GameMngr* gm = game::GameMngr::instance.Get();
    return gm != nullptr && gm->completePanel && gm->completePanel->activeInHierarchy();
}

void TouchPlayer::Hold(long long finger, glm::vec2 pixel, bool down) {
    if (down == m_held[finger]) return;
    m_touch(down ? Action::Down : Action::Up, finger, pixel);
    m_held[finger] = down;
    if (down) ++m_presses;
}

void TouchPlayer::LiftAll() {
    for (auto& [finger, down] : m_held)
        if (down) {
            m_touch(Action::Up, finger, glm::vec2(0));
            down = false;
        }
}

bool TouchPlayer::TapDrawn(const engine::CanvasLayout& layout, const char* name) {
    const engine::Button* button = layout.FindDrawnButton(name);
    if (button == nullptr) return false;
    for (const engine::UiElement& el : layout.elements())
        if (el.object.Get() == &button->gameObject()) {
            m_touch(Action::Down, kTap, el.rect.center());
            m_touch(Action::Up, kTap, el.rect.center());
            ++m_presses;
            return true;
        }
    return false;
}

void TouchPlayer::Drive(const kits::VehicleInput& want, const kits::VehicleController& truck) {
    using kits::TouchControl;
    const kits::TouchDriver& pad = m_controls.touch();
    Hold(kGas, pad.rect(TouchControl::Gas).center(), !want.reverse && Pulse(m_gasShare, want.throttle));
    Hold(kBrake, pad.rect(TouchControl::Brake).center(),
         want.reverse ? Pulse(m_brakeShare, want.throttle) : Pulse(m_brakeShare, want.brake));
    switch (m_mode) {
        case kButtons: {
            // A held arrow turns the wheels towards full lock, a released one lets them come back, both
            // at the steering's own pace: to keep a bend's angle a player holds the arrow until the
            // front wheels have got there, lets go, and presses again once they have come back a tenth of
            // the lock (taps, not a flutter).
            const float lock = truck.steerLockNow();
            const float slack = 0.1f * lock;  // how far the wheels come back before the thumb presses again
            const float wanted = want.steer * lock;
            const float now = truck.steerAngle();
            auto press = [&](long long finger, float side) {
                const float shortBy = side * (wanted - now);
                return side * wanted > 0 && (m_held[finger] ? shortBy > 0 : shortBy > slack);
            };
            const bool left = press(kLeft, -1), right = press(kRight, 1);
            Hold(kLeft, pad.rect(TouchControl::Left).center(), left);
            Hold(kRight, pad.rect(TouchControl::Right).center(), right);
            break;
        }
        case kWheel: {  // a finger on the rim, turned round to the angle wanted
            const engine::UiRect& w = pad.rect(TouchControl::Wheel);
            const glm::vec2 c = w.center();
            const float r = w.w * 0.4f;
            auto at = [&](float deg) {
                const float a = glm::radians(deg);
                return c + glm::vec2(std::sin(a), -std::cos(a)) * r;
            };
            if (!m_held[kWheel]) {
                m_fingerAngle = 0;
                Hold(kWheel, at(0), true);
            }
            // A hand turns a wheel so far between two looks at the road.
            const float delta =
                std::clamp(want.steer * kits::TouchDriver::kWheelLock - pad.wheelAngle(), -60.0f, 60.0f);
            m_fingerAngle += delta;
            m_touch(Action::Move, kWheel, at(m_fingerAngle));
            break;
        }
        default:  // tilt: the phone leans as far as the steering wants
            m_tilt = want.steer * kits::TouchDriver::kTiltFull;
            break;
    }
}

void TouchPlayer::WalkCow(const engine::CanvasLayout& layout) {
    const std::vector<kits::Joystick*> shown = kits::Joystick::Shown(m_engine);
    if (shown.empty()) return;
    const JoystickOnScreen at = JoystickOnScreen::Of(*shown.front(), layout);
    Hold(kStick, at.centre, true);
    // The knob a little inside the ring, the way to go (up the screen is forward).
    const glm::vec2 push = m_walker.push();
    m_touch(Action::Move, kStick, at.centre + glm::vec2(push.x, -push.y) * at.ringRadius * 0.8f);
}

std::optional<float> TouchPlayer::Step(const engine::CanvasLayout& layout, double dt) {
    if (TapDrawn(layout, "CloseButton")) ++m_cardsClosed;
    TapDrawn(layout, "RefuelButton");
    const bool onFoot = m_walker.Update() == CowWalker::State::Walking;
    if (onFoot) {
        WalkCow(layout);
    } else if (m_held[kStick]) {
        Hold(kStick, glm::vec2(0), false);
    }
    auto& manager = kits::VehicleSceneManager::Of(m_engine);
    kits::VehicleController* truck = manager.activePlayerVehicle.Get();
    if (!onFoot && truck != nullptr && m_controls.touchShown()) {
        const kits::Autopilot::State state = m_judgement.Update(dt);
        const bool recovering = state == kits::Autopilot::State::Recovering;
        if (recovering && !m_wasRecovering) ++m_recoveries;
        m_wasRecovering = recovering;
        const kits::VehicleInput want = truck->input;
        truck->input = {};  // only the fingers drive
        Drive(want, *truck);
    } else if (!onFoot) {
        // A card over the road, the result: the hands come off the glass.
        LiftAll();
    }
    if (m_mode == kTilt) return m_tilt;
    return std::nullopt;
}

}  // namespace app
