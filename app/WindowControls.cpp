#include "app/WindowControls.h"

#include <vector>

#include "app/JoystickOnScreen.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace app {

namespace {

/// Unity-like pointer axes: a tenth of a unit per reference pixel moved.
constexpr float kAxisPerPixel = 0.1f;

}  // namespace

bool WindowControls::Handle(const engine::InputEvent& event, const engine::CanvasLayout& layout) {
    using T = engine::InputEventType;
    switch (event.type) {
        case T::Quit:
            return false;
        case T::PointerDown:
            m_pointerHeld = true;
            m_pressed = layout.ButtonAt(event.position);
            if (!m_pressed)
                for (kits::Joystick* stick : kits::Joystick::Shown(m_engine)) {
                    const JoystickOnScreen at = JoystickOnScreen::Of(*stick, layout);
                    if (!stick->Contains(at.Offset(event.position))) continue;
                    m_stick = stick;
                    stick->Drag(at.Offset(event.position));
                    break;
                }
            break;
        case T::PointerMove:
            if (kits::Joystick* stick = m_stick.Get())
                stick->Drag(JoystickOnScreen::Of(*stick, layout).Offset(event.position));
            else if (m_pointerHeld)
                m_drag += event.delta;
            break;
        case T::PointerUp: {
            m_pointerHeld = false;
            if (kits::Joystick* stick = m_stick.Get()) stick->Release();  // the knob springs back
            m_stick.Reset();
            engine::Button* pressed = m_pressed.Get();
            m_pressed.Reset();
            if (pressed != nullptr && layout.ButtonAt(event.position) == pressed) pressed->Click();
            break;
        }
        case T::PointerCancel:
            // The system took the pointer away: let go of what it held, click nothing.
            m_pointerHeld = false;
            m_pressed.Reset();
            break;
        case T::KeyDown:
            Key(event.key, true, layout);
            break;
        case T::KeyUp:
            Key(event.key, false, layout);
            break;
        case T::FocusLost:
            // Keys released while another window has the focus never arrive here.
            m_driver.ReleaseAll();
            if (kits::Joystick* stick = m_stick.Get()) stick->Release();
            m_stick.Reset();
            m_engine.SetApplicationFocus(false);
            break;
        case T::FocusGained:
            m_engine.SetApplicationFocus(true);
            break;
        case T::Hidden:
            m_engine.SetApplicationPaused(true);
            break;
        case T::Shown:
            m_engine.SetApplicationPaused(false);
            break;
    }
    return true;
}

void WindowControls::Key(engine::Key key, bool down, const engine::CanvasLayout& layout) {
    using K = engine::Key;
    using C = kits::DriveControl;
    switch (key) {
        case K::Up:
        case K::W:
            m_driver.Set(C::Throttle, down);
            break;
        case K::Down:
        case K::S:
            m_driver.Set(C::Brake, down);
            break;
        case K::Left:
        case K::A:
            m_driver.Set(C::SteerLeft, down);
            break;
        case K::Right:
        case K::D:
            m_driver.Set(C::SteerRight, down);
            break;
        case K::Space:
            m_driver.Set(C::Handbrake, down);
            break;
        case K::H:
            if (down) Horn();
            break;
        case K::Escape:
            if (!down) break;
            if (engine::Button* resume = layout.FindDrawnButton("ResumeButton"))
                resume->Click();
            else if (engine::Button* pause = layout.FindDrawnButton("PauseButton"))
                pause->Click();
            break;
        case K::Other:
            break;
    }
}

void WindowControls::Horn() {
    engine::BindingRegistry& bindings = m_engine.bindings();
    for (const std::string& type : bindings.TypeNames()) {
        const engine::TypeBinding* binding = bindings.Find(type);
        if (binding == nullptr || binding->FindOp("HornButton") == nullptr) continue;
        if (engine::Component* c = m_engine.FindComponentByType(type)) {
            m_engine.CallOperation(*c, "HornButton");
            return;
        }
    }
}

void WindowControls::BeginFrame(const engine::CanvasLayout& layout) {
    engine::Input& input = engine::Input::Of(m_engine);
    const float perPixel = kAxisPerPixel / layout.scale();
    input.SetAxis("Mouse X", m_drag.x * perPixel);
    input.SetAxis("Mouse Y", -m_drag.y * perPixel);
    m_drag = glm::vec2(0.0f);
    if (!KeysOnJoystick()) Drive();
}

bool WindowControls::KeysOnJoystick() {
    const std::vector<kits::Joystick*> shown = kits::Joystick::Shown(m_engine);
    if (shown.empty()) {
        m_keysOnStick = false;
        return false;
    }
    if (m_stick) return true;  // a finger has it
    using C = kits::DriveControl;
    const float h = (m_driver.held(C::SteerRight) ? 1.0f : 0.0f) - (m_driver.held(C::SteerLeft) ? 1.0f : 0.0f);
    const float v = (m_driver.held(C::Throttle) ? 1.0f : 0.0f) - (m_driver.held(C::Brake) ? 1.0f : 0.0f);
    const bool held = h != 0.0f || v != 0.0f;
    // Written while a key is held and once more when the last is let go, so the stick springs back.
    if (held || m_keysOnStick)
        for (kits::Joystick* stick : shown) stick->SetAxes(h, v);
    m_keysOnStick = held;
    return true;
}

void WindowControls::Drive() {
    // Leave the vehicle to other input sources unless keys are (or were just) held.
    const bool driving = m_driver.anyHeld();
    if (!driving && !m_wasDriving) return;
    m_wasDriving = driving;
    auto* manager =
        dynamic_cast<kits::VehicleSceneManager*>(m_engine.FindComponentByType("VehicleSceneManager"));
    kits::VehicleController* vehicle = manager != nullptr ? manager->activePlayerVehicle.Get() : nullptr;
    if (vehicle == nullptr || !vehicle->canControl) return;
    // On the frame the last key is let go this writes an idle input, handing the vehicle back.
    vehicle->input = m_driver.CommandFor(vehicle->speed);
}

}  // namespace app
