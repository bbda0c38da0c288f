#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

/// How the page's canvas is used (the browser counterpart of the window build's WindowConfig).
struct WindowConfig {
    /// CSS selector of the canvas the game draws on.
    std::string canvas = "#canvas";
    /// The render scale the window starts at (see GameWindow::SetRenderScale).
    float renderScale = 1.0f;
};

/// The browser build's window: the page's canvas with a WebGL2 (OpenGL ES 3.0) context, current on
/// the main thread, and the player's input from the page through emscripten's html5 events, with the
/// same operations as the window build's GameWindow so the game's loop and controls are shared.
/// - Fingers on the canvas become pointer events told apart by their touch identifier; a cancelled
///   touch (the browser took the gesture away) is a PointerCancel for every finger held.
///   Touches are kept from the page, so a swipe or pinch neither scrolls nor zooms it.
/// - The left mouse button is InputEvent::kMousePointer; keys arrive without auto-repeat; the page losing the
///   keyboard focus is FocusLost/FocusGained and the page being hidden (another tab, the phone's
///   home screen) is Hidden/Shown. The wheel over the canvas is a Wheel event in notches and does
///   not scroll the page.
/// - The drawing buffer follows the canvas: CSS size × device pixel ratio × render scale, checked at
///   every PollEvents (a resize or a rotation takes effect on the next frame).
/// - Device orientation gives a tilt angle relative to the neutral position recorded at the first
///   reading (Recenter records it again), measured around the axis that steers in the current screen
///   orientation.
/// One per page; main thread only. Present does nothing: the browser shows the frame when the
/// animation-frame callback returns.
class GameWindow {
public:
    /// Makes the WebGL2 context on the canvas and starts listening; nullptr with a one-line reason
    /// in `error` when there is no such canvas or no WebGL2.
    static std::unique_ptr<GameWindow> Open(const WindowConfig& config, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Size of the drawing buffer in pixels.
    glm::ivec2 drawableSize() const { return m_buffer; }
    /// The canvas's size in CSS pixels.
    glm::vec2 cssSize() const { return m_css; }
    /// Drawing-buffer pixels per CSS pixel (device pixel ratio × render scale).
    float pixelsPerCss() const { return m_pixelsPerCss; }
    /// Appends the events since the last call and resizes the drawing buffer to the canvas.
    void PollEvents(std::vector<InputEvent>& out);
    void Present() {}

    /// Scales the drawing buffer below the screen's full resolution (weak phones); clamped to
    /// 0.25..1, applied at the next PollEvents.
    void SetRenderScale(float scale);
    float renderScale() const { return m_renderScale; }

    /// Degrees the device is turned from its neutral position around the steering axis (positive
    /// to the right), 0 before the first orientation reading or without a sensor.
    float tiltDegrees() const { return m_tilt; }
    /// Whether the device has reported its orientation (phones with a sensor, once allowed).
    bool hasTilt() const { return m_hasTilt; }
    /// Makes the present position the neutral one.
    void Recenter() {
        m_recenter = true;
        m_tilt = 0.0f;
    }

    /// Called at once when the page is hidden, before PollEvents reports it: a hidden page gets no
    /// more animation frames (and may be killed), so what must outlive it has to happen here.
    std::function<void()> onHidden;

    const std::string& driver() const { return m_driver; }
    const std::string& renderer() const { return m_renderer; }

private:
    GameWindow() = default;
    void Resize();
    static int OnTouch(int type, const void* event, void* self);
    static int OnMouse(int type, const void* event, void* self);
    static int OnKey(int type, const void* event, void* self);
    static int OnWheel(int type, const void* event, void* self);
    static int OnFocus(int type, const void* event, void* self);
    static int OnVisibility(int type, const void* event, void* self);
    static int OnOrientation(int type, const void* event, void* self);
    void Push(InputEvent event) { m_pending.push_back(event); }

    std::string m_canvas;
    int m_context = 0;
    std::string m_driver = "html5";
    std::string m_renderer;
    float m_renderScale = 1.0f;
    float m_pixelsPerCss = 1.0f;
    glm::vec2 m_css{0.0f};
    glm::ivec2 m_buffer{0};
    std::vector<InputEvent> m_pending;
    /// Fingers down on the canvas: identifier and last position (buffer pixels).
    struct Finger {
        long long id;
        glm::vec2 position;
    };
    std::vector<Finger> m_fingers;
    bool m_mouseDown = false;
    glm::vec2 m_lastMouse{0.0f};
    float m_tilt = 0.0f;
    bool m_hasTilt = false;
    bool m_recenter = true;
    float m_neutral = 0.0f;
};

}  // namespace engine
