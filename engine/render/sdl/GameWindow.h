#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

struct SDL_Window;

namespace engine {

/// How the window is opened.
struct WindowConfig {
    std::string title = "Haulroad";
    int width = 1280;
    int height = 720;
    /// No screen at all: SDL's offscreen driver on EGL, for screenshots; nothing is shown and no
    /// display server is needed.
    bool offscreen = false;
    bool vsync = true;
    /// The whole screen, as a phone shows a game (the desktop's resolution, no mode change).
    bool fullscreen = false;
};

/// A window with an OpenGL ES 3.0 context on SDL2, current on the thread that opened it, and the
/// player's input from it. One per process at a time; main thread only. The context lives as long as
/// the window: destroy GL objects before it.
class GameWindow {
public:
    /// Opens the window and its context; nullptr with a one-line reason in `error` when there is no
    /// display, no video driver or no GL ES 3.0.
    static std::unique_ptr<GameWindow> Open(const WindowConfig& config, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Size of the framebuffer in pixels (differs from the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    /// Appends the events since the last call: mouse buttons and fingers as pointer events in
    /// framebuffer pixels (SDL's mouse events synthesised from touches are dropped, so a tap counts
    /// once), the mouse wheel in notches over the pointer, key presses without auto-repeat, focus and
    /// minimise changes, and Quit when the window is asked to close.
    void PollEvents(std::vector<InputEvent>& out);
    /// Shows the frame drawn since the last call (waits for vsync when it is on).
    void Present();
    /// The screen's density in framebuffer pixels per inch as the system reports it; 0 when unknown.
    float displayDpi() const;
    /// Whether the device has an accelerometer (phones; desktops have none), and its last reading
    /// in m/s² along the device's x (right), y (up) and z (out of the screen) axes.
    bool hasAccelerometer() const { return m_accelerometer != nullptr; }
    /// A short buzz of the device's rumble motor, if it has one (SDL haptics, opened on first use);
    /// false when there is none.
    bool Rumble(int milliseconds);
    glm::vec3 acceleration() const { return m_acceleration; }
    /// The video driver in use ("x11", "wayland", "offscreen") and the GL renderer's name.
    const std::string& driver() const { return m_driver; }
    const std::string& renderer() const { return m_renderer; }

private:
    GameWindow(SDL_Window* window, void* context);
    glm::vec2 ToPixels(float windowX, float windowY) const;

    SDL_Window* m_window;
    void* m_context;
    std::string m_driver;
    std::string m_renderer;
    glm::vec2 m_lastMouse{0.0f};
    void* m_accelerometer = nullptr;  // SDL_Sensor
    bool m_sensorOpen = false;
    void* m_haptic = nullptr;  // SDL_Haptic
    bool m_hapticTried = false;
    glm::vec3 m_acceleration{0.0f, 9.81f, 0.0f};
};

}  // namespace engine
