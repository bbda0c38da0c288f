#include "app/WindowControls.h"

#include <algorithm>
#include <vector>

#include "app/DrivingHud.h"
#include "app/JoystickOnScreen.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "game/gameplay/GameMngr.h"
#include "kits/ads/AdNetwork.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/VehicleSettings.h"

namespace app {

namespace {

/// Whether a card, a modal veil or an ad's view lies at `pixel`.
bool Covered(const engine::CanvasLayout& layout, glm::vec2 pixel) {
    for (const engine::UiElement& e : layout.elements())
        if ((e.backdrop || e.opaque) && e.Shows(pixel)) return true;
    return false;
}

/// Unity-like pointer axes: a tenth of a unit per reference pixel moved.
constexpr float kAxisPerPixel = 0.1f;
/// The desktop's tilt stand-in: the mouse at a window edge tilts this many degrees.
constexpr float kMouseTiltRange = 30.0f;
/// How far a finger may wander on a scroll view and still tap, pixels at 160 dpi.
constexpr float kTapSlop = 16.0f;
/// Canvas units one notch of the mouse wheel scrolls.
constexpr float kWheelStep = 80.0f;

/// Where `pixel` lies along the view's axis.
float Along(const engine::ScrollRect& view, glm::vec2 pixel) {
    return view.vertical() ? pixel.y : pixel.x;
}

}  // namespace

bool WindowControls::Handle(const engine::InputEvent& event, const engine::CanvasLayout& layout) {
    using T = engine::InputEventType;
    switch (event.type) {
        case T::Quit:
            return false;
        case T::PointerDown:
            // The full map: a tap on the minimap opens it, any tap closes it.
            if (DrivingHud::Tap(m_engine, layout, m_touchShown ? &m_touch : nullptr, event.position)) break;
            if (m_touchShown && m_touch.Handle(event)) break;
            m_held[event.pointer] = true;
            m_pointerHeld = true;
            m_pressed[event.pointer] = layout.ButtonAt(event.position);
            // A card or an ad over the joystick takes the press, as it is drawn over it.
            if (!m_pressed[event.pointer] && !Covered(layout, event.position))
                for (kits::Joystick* stick : kits::Joystick::Shown(m_engine)) {
                    const JoystickOnScreen at = JoystickOnScreen::Of(*stick, layout);
                    if (!stick->Contains(at.Offset(event.position))) continue;
                    m_stick = stick;
                    m_stickPointer = event.pointer;
                    stick->Drag(at.Offset(event.position));
                    break;
                }
            // The first finger on a list drags it; a second one there only taps.
            if (m_stick.Get() == nullptr || m_stickPointer != event.pointer)
                if (engine::ScrollRect* view = layout.ScrollViewAt(event.position); view != nullptr && !Dragged(*view)) {
                    view->BeginDrag(Along(*view, event.position), m_clock, layout.scale(),
                                    kTapSlop * std::max(1.0f, layout.pixelsPerDp()));
                    m_scrolling[event.pointer] = view;
                }
            break;
        case T::PointerMove:
            if (m_touch.Handle(event)) break;
            if (event.pointer == engine::InputEvent::kMousePointer && m_window.x > 0)
                m_mouseTilt = (event.position.x / m_window.x * 2.0f - 1.0f) * kMouseTiltRange;
            if (kits::Joystick* stick = m_stick.Get(); stick != nullptr && event.pointer == m_stickPointer) {
                stick->Drag(JoystickOnScreen::Of(*stick, layout).Offset(event.position));
            } else if (auto it = m_scrolling.find(event.pointer); it != m_scrolling.end()) {
                engine::ScrollRect* view = it->second.Get();
                // Past the slop the press scrolls the list and lets go of the button it began on.
                if (view == nullptr || view->Drag(Along(*view, event.position), m_clock)) m_pressed.erase(event.pointer);
            } else if (m_held.count(event.pointer) != 0)
                m_drag += event.delta;
            break;
        case T::PointerUp:
        case T::PointerCancel: {
            if (m_touch.Handle(event)) break;
            m_held.erase(event.pointer);
            m_pointerHeld = !m_held.empty();
            if (kits::Joystick* stick = m_stick.Get(); stick != nullptr && event.pointer == m_stickPointer) {
                stick->Release();  // the knob springs back
                m_stick.Reset();
            }
            if (auto s = m_scrolling.find(event.pointer); s != m_scrolling.end()) {
                engine::ScrollRect* view = s->second.Get();
                const bool tap = view != nullptr && view->EndDrag(Along(*view, event.position), m_clock,
                                                                  event.type == T::PointerCancel);
                m_scrolling.erase(s);
                if (!tap) m_pressed.erase(event.pointer);
            }
            auto it = m_pressed.find(event.pointer);
            if (it == m_pressed.end()) break;
            engine::Button* pressed = it->second.Get();
            m_pressed.erase(it);
            if (event.type == T::PointerUp && pressed != nullptr && layout.ButtonAt(event.position) == pressed)
                pressed->Click();
            break;
        }
        case T::KeyDown:
            Key(event.key, true, layout);
            break;
        case T::KeyUp:
            Key(event.key, false, layout);
            break;
        case T::FocusLost:
            // Keys released while another window has the focus never arrive here.
            m_driver.ReleaseAll();
            m_touch.ReleaseAll();
            m_pressed.clear();
            m_held.clear();
            for (auto& [pointer, view] : m_scrolling)
                if (engine::ScrollRect* v = view.Get()) v->EndDrag(0, m_clock, true);
            m_scrolling.clear();
            m_pointerHeld = false;
            if (kits::Joystick* stick = m_stick.Get()) stick->Release();
            m_stick.Reset();
            m_engine.SetApplicationFocus(false);
            break;
        case T::Wheel:
            if (engine::ScrollRect* view = layout.ScrollViewAt(event.position)) {
                // Up the page goes towards the content's start; a sideways wheel moves a sideways list.
                const float notches = !view->vertical() && event.delta.x != 0.0f ? event.delta.x : -event.delta.y;
                view->ScrollBy(notches * kWheelStep);
            }
            break;
        case T::FocusGained:
            m_engine.SetApplicationFocus(true);
            break;
        case T::Hidden:
            m_engine.SetApplicationPaused(true);
            // The ad network reports the move as the platform's application-state event.
            if (auto* ads = m_engine.FindSystem<kits::AdNetwork>()) ads->SetAppState(kits::AppState::Background);
            break;
        case T::Shown:
            m_engine.SetApplicationPaused(false);
            if (auto* ads = m_engine.FindSystem<kits::AdNetwork>()) ads->SetAppState(kits::AppState::Foreground);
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

bool WindowControls::Dragged(const engine::ScrollRect& view) const {
    for (const auto& [id, h] : m_scrolling)
        if (h.Get() == &view) return true;
    return false;
}

bool WindowControls::IsPressed(const engine::Button& button) const {
    for (const auto& [id, h] : m_pressed)
        if (h.Get() == &button) return true;
    return false;
}

bool WindowControls::DrivingShown() const {
    auto* gm = dynamic_cast<game::GameMngr*>(m_engine.FindComponentByType("GameMngr"));
    if (gm == nullptr) return false;
    const engine::GameObject* drive = gm->CanvesDrive.Get();
    if (drive == nullptr || !drive->activeInHierarchy() || m_engine.time().timeScale() <= 0) return false;
    auto* manager =
        dynamic_cast<kits::VehicleSceneManager*>(m_engine.FindComponentByType("VehicleSceneManager"));
    const kits::VehicleController* vehicle = manager != nullptr ? manager->activePlayerVehicle.Get() : nullptr;
    return vehicle != nullptr && vehicle->canControl;
}

void WindowControls::BeginFrame(const engine::CanvasLayout& layout, double realDt,
                                std::optional<float> sensorTilt, kits::SafeInsets safe) {
    m_clock += std::max(0.0, realDt);
    m_window = layout.canvasSize() * layout.scale() + glm::vec2(safe.left + safe.right, safe.top + safe.bottom);
    // A modal panel (pause, result) covers the road: the driving controls go with it, so they
    // neither draw over its buttons nor take its taps.
    const bool modalOpen = std::any_of(layout.elements().begin(), layout.elements().end(),
                                       [](const engine::UiElement& e) { return e.scrim; });
    const bool shown = DrivingShown() && !modalOpen;
    if (!shown && m_touchShown) m_touch.ReleaseAll();
    m_touchShown = shown;
    const kits::VehicleSettings& settings = kits::VehicleSettings::Of(m_engine);
    m_touch.Arrange(m_window, layout.scale(), safe, settings.mobileController, settings.leftHanded);
    // On a desktop the mouse stands in for the device's tilt, except while it holds a control.
    const bool mouseOnControl = m_touch.HeldBy(engine::InputEvent::kMousePointer);
    if (sensorTilt)
        m_touch.SetTilt(*sensorTilt);
    else if (!mouseOnControl)
        m_touch.SetTilt(m_mouseTilt);
    m_touch.Update(realDt);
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
    // Leave the vehicle to other input sources unless keys or touch controls are (or were just) held.
    const bool touching = m_touchShown && m_touch.active();
    const bool driving = m_driver.anyHeld() || touching;
    if (!driving && !m_wasDriving) return;
    m_wasDriving = driving;
    auto* manager =
        dynamic_cast<kits::VehicleSceneManager*>(m_engine.FindComponentByType("VehicleSceneManager"));
    kits::VehicleController* vehicle = manager != nullptr ? manager->activePlayerVehicle.Get() : nullptr;
    if (vehicle == nullptr || !vehicle->canControl) return;
    // On the frame the last key is let go this writes an idle input, handing the vehicle back.
    vehicle->input = m_driver.anyHeld() || !touching ? m_driver.CommandFor(vehicle->speed)
                                                     : m_touch.CommandFor(vehicle->speed);
    // Keys steer over an idle touch steering; the pedals held by a finger still count.
    if (m_driver.anyHeld() && touching) {
        const kits::VehicleInput touch = m_touch.CommandFor(vehicle->speed);
        if (!m_driver.held(kits::DriveControl::SteerLeft) && !m_driver.held(kits::DriveControl::SteerRight))
            vehicle->input.steer = touch.steer;
        if (!m_driver.held(kits::DriveControl::Throttle) && !m_driver.held(kits::DriveControl::Brake) &&
            !m_driver.held(kits::DriveControl::Handbrake)) {
            vehicle->input.throttle = touch.throttle;
            vehicle->input.brake = std::max(vehicle->input.brake, touch.brake);
            vehicle->input.reverse = touch.reverse;
        }
    }
}

}  // namespace app
