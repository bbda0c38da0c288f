/*
 * Opens an SDL window with an OpenGL ES context, turns SDL's event queue into the engine's input
 * events and presents frames. Open acquires things in a fixed order (video, window, context, then
 * an optional accelerometer), and each failure undoes what came before it; the destructor releases
 * them in reverse. Positions and movements leave here in framebuffer pixels, whatever units SDL
 * reports them in. Sensor readings produce no event: polling stores the latest one for
 * acceleration() to return. The haptic device is opened only when a rumble is first asked for.
 */
#include "engine/render/sdl/GameWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

// Maps by the key's meaning in the current layout, not its place on the keyboard. Keys without an
// entry still produce events, as Key::Other.
Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_h:
            return Key::H;
        case SDLK_ESCAPE:
            return Key::Escape;
        default:
            return Key::Other;
    }
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowConfig& config, std::string& error) {
    if (config.offscreen) {
        // SDL reads the hint while it starts the video subsystem, so it must be set before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
               std::getenv("SDL_VIDEODRIVER") == nullptr) {
        // Said at once: probing every video driver would only add the drivers' own complaints.
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    const char* chosen = SDL_GetCurrentVideoDriver();
    const std::string driverName = chosen != nullptr ? chosen : "";
    // Without a display SDL falls back to drivers that show nothing; a window nobody sees is no window.
    if (!config.offscreen && (driverName == "offscreen" || driverName == "dummy")) {
        error = "no display to open a window on (SDL chose its \"" + driverName + "\" video driver)";
        // Each successful SDL_InitSubSystem is counted, so every way out after it needs its own
        // matching quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // These attributes steer how the window and context are made, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    if (config.fullscreen && !config.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (window == nullptr) {
        error = std::string(config.offscreen ? "cannot make an offscreen GL surface: "
                                             : "cannot open a window: ") +
                SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The swap interval belongs to the current context, so this can only follow its creation. With
    // 1, Present waits for the screen's refresh.
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    // From here the object owns both handles, and its destructor does the cleaning up.
    std::unique_ptr<GameWindow> w(new GameWindow(window, context));
    w->m_driver = driverName;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->m_renderer = renderer != nullptr ? renderer : "?";
    // A phone's accelerometer steers in tilt mode; a desktop has none and the game uses a stand-in.
    if (!config.offscreen && SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        // Remembered apart from the sensor itself: the subsystem stays up even when no
        // accelerometer is found, and the destructor must still quit it.
        w->m_sensorOpen = true;
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                // One that fails to open leaves the pointer null, and the search goes on to the
                // next.
                w->m_accelerometer = SDL_SensorOpen(i);
                if (w->m_accelerometer != nullptr) break;
            }
    }
    return w;
}

// Open calls this only with a live window and context, so the destructor frees both without
// checking for null.
GameWindow::GameWindow(SDL_Window* window, void* context) : m_window(window), m_context(context) {}

// The first call opens haptic device 0 and keeps it for later calls, which only play the effect.
// The strength is fixed at 0.6 of full.
bool GameWindow::Rumble(int milliseconds) {
    if (!m_hapticTried) {
        // Set before the attempt, so a device without a motor is probed once and not on every
        // call.
        m_hapticTried = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
            SDL_Haptic* h = SDL_NumHaptics() > 0 ? SDL_HapticOpen(0) : nullptr;
            if (h != nullptr && SDL_HapticRumbleInit(h) != 0) {
                SDL_HapticClose(h);
                h = nullptr;
            }
            m_haptic = h;
            // Quit at once when nothing opened; the destructor quits haptics only if m_haptic is
            // set, so the two never both do it.
            if (h == nullptr) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        }
    }
    if (m_haptic == nullptr) return false;
    return SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(m_haptic), 0.6f, static_cast<Uint32>(milliseconds)) == 0;
}

GameWindow::~GameWindow() {
    if (m_haptic != nullptr) {
        SDL_HapticClose(static_cast<SDL_Haptic*>(m_haptic));
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    if (m_accelerometer != nullptr) SDL_SensorClose(static_cast<SDL_Sensor*>(m_accelerometer));
    if (m_sensorOpen) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    // The context goes before the window it was made for, and video is quit last because both
    // depend on it.
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

float GameWindow::displayDpi() const {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    // Zero stands for unknown: no display index, a failed query or a density that is not positive.
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0 || hdpi <= 0) return 0;
    // The window's framebuffer may be denser than its points (a high-density screen).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const glm::ivec2 d = drawableSize();
    // SDL's figure is scaled by framebuffer pixels per window unit. At 96 dpi, a 1280-wide window
    // with a 2560-wide framebuffer gives 96 * 2560 / 1280 = 192.
    return hdpi * static_cast<float>(d.x) / static_cast<float>(std::max(ww, 1));
}

// Scales each axis by framebuffer size over window size: in a 1280x720 window with a 2560x1440
// framebuffer, (100, 50) becomes (200, 100). As there is no offset, it serves for movements as
// well as positions. The max with 1 prevents a division by zero when the window reports no size.
glm::vec2 GameWindow::ToPixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const glm::ivec2 d = drawableSize();
    return {x * static_cast<float>(d.x) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(d.y) / static_cast<float>(std::max(wh, 1))};
}

// Drains the whole SDL queue and appends to `out` without clearing it, so the caller must empty it
// between frames. Besides reading input, this is what keeps m_acceleration current.
void GameWindow::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    const glm::vec2 drawable = drawableSize();
    while (SDL_PollEvent(&e) != 0) {
        // Made afresh for each SDL event, so fields a case does not set keep their defaults and
        // nothing carries over from the previous one.
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = InputEventType::Quit;
                out.push_back(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as mouse events under this id. The finger cases below
                // already handle them, so letting these through would count a tap twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                ev.type =
                    e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
                ev.position = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                ev.pointer = InputEvent::kMousePointer;
                m_lastMouse = ev.position;
                out.push_back(ev);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                ev.type = InputEventType::PointerMove;
                ev.position = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                ev.delta = ToPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
                out.push_back(ev);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                ev.type = InputEventType::Wheel;
                // A flipped wheel reports its values with the opposite sign, so a preciseY of -1
                // becomes 1 and both settings give the same direction.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                ev.delta = glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
                ev.position = ToPixels(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
                out.push_back(ev);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                ev.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                          : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                   : InputEventType::PointerMove;
                // Finger coordinates are fractions of the window from 0 to 1, so they are
                // multiplied by the framebuffer size directly and skip ToPixels: 0.5 across a
                // 2560-wide framebuffer is 1280.
                ev.position = {e.tfinger.x * drawable.x, e.tfinger.y * drawable.y};
                // SDL numbers fingers from 0; kept clear of the mouse's id whatever a driver does.
                ev.pointer = e.tfinger.fingerId == InputEvent::kMousePointer ? 1LL << 40
                                                                             : static_cast<long long>(e.tfinger.fingerId);
                ev.delta = {e.tfinger.dx * drawable.x, e.tfinger.dy * drawable.y};
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        ev.type = InputEventType::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        ev.type = InputEventType::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        ev.type = InputEventType::Hidden;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        ev.type = InputEventType::Shown;
                        break;
                    default:
                        // Goes on to the next SDL event. A break would leave only the inner
                        // switch, and the push below would then send an event with no type set.
                        continue;
                }
                out.push_back(ev);
                break;
            case SDL_SENSORUPDATE:
                // Updates from other sensors are ignored. When several readings are queued, the
                // last one handled wins.
                if (m_accelerometer != nullptr &&
                    e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(m_accelerometer)))
                    m_acceleration = {e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]};
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends repeated key-downs; only the first gets through, so one press
                // gives one KeyDown.
                if (e.key.repeat != 0) break;
                ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                ev.key = KeyOf(e.key.keysym.sym);
                out.push_back(ev);
                break;
            default:
                break;
        }
    }
}

// Swaps the back buffer to the screen, so it belongs after all of the frame's drawing.
void GameWindow::Present() {
    SDL_GL_SwapWindow(m_window);
}

}  // namespace engine
