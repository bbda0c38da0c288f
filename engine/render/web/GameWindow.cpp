/*
 * Runs the game's window on a browser canvas: it creates the WebGL2 context, keeps the drawing
 * buffer matched to the canvas, and turns page events into the engine's input events. Open hands
 * the browser a raw pointer to the new object, and the static handlers cast it back to find their
 * window. Input handlers convert positions to buffer pixels on arrival and queue events in
 * m_pending, which PollEvents empties once per call. Device orientation bypasses that queue and
 * only updates the latest tilt. The destructor takes the handlers off before the object's memory
 * goes.
 */
#include "engine/render/web/GameWindow.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Matches the browser's code string, which names the key's physical place and not its letter, so
// W, A, S and D keep their positions on any keyboard layout. Keys outside the table give
// Key::Other, which OnKey leaves to the page.
Key KeyOf(const char* code) {
    struct Name {
        const char* code;
        Key key;
    };
    static constexpr Name kNames[] = {
        {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
        {"KeyW", Key::W},     {"KeyA", Key::A},         {"KeyS", Key::S},         {"KeyD", Key::D},
        {"Space", Key::Space}, {"KeyH", Key::H},        {"Escape", Key::Escape},
    };
    for (const Name& n : kNames)
        if (std::strcmp(code, n.code) == 0) return n.key;
    return Key::Other;
}

// clang-format off
/// The screen's rotation from the device's natural orientation, in degrees.
EM_JS(int, haulroad_screen_angle, (), {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
});
// clang-format on

/// The same, 0..359.
int ScreenAngle() {
    // C++'s % keeps the sign of its left side, so one remainder is not enough: -90 stays -90,
    // adding 360 gives 270, and the second % leaves it. A plain 90 becomes 450 and comes back to
    // 90. OnOrientation's switch relies on this range.
    return ((haulroad_screen_angle() % 360) + 360) % 360;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowConfig& config, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // Without an alpha channel the canvas is opaque, so alpha values the game leaves in the buffer
    // do not let the page show through.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(config.canvas.c_str(), &attrs);
    // Valid handles are positive; zero and the negative result codes mean failure. Nothing has
    // been registered yet, so returning here leaves nothing to undo.
    if (context <= 0) {
        error = "this browser gives no WebGL2 context on " + config.canvas;
        return nullptr;
    }
    // Must come before glGetString below, which needs a current context.
    emscripten_webgl_make_context_current(context);
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->m_canvas = config.canvas;
    w->m_context = static_cast<int>(context);
    w->m_renderScale = std::clamp(config.renderScale, 0.25f, 1.0f);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->m_renderer = renderer != nullptr ? renderer : "?";

    const char* canvas = w->m_canvas.c_str();
    // The object sits on the heap, so this address stays good when the unique_ptr is moved to the
    // caller. It must outlive the registrations below, which the destructor ends.
    void* self = w.get();
    // A lambda without captures converts to the plain function pointer emscripten expects. These
    // wrappers let the handlers take const void* in the header, which then needs no emscripten
    // types.
    auto touch = [](int type, const EmscriptenTouchEvent* e, void* s) -> EM_BOOL {
        return OnTouch(type, e, s);
    };
    emscripten_set_touchstart_callback(canvas, self, EM_FALSE, touch);
    emscripten_set_touchmove_callback(canvas, self, EM_FALSE, touch);
    emscripten_set_touchend_callback(canvas, self, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(canvas, self, EM_FALSE, touch);
    auto mouse = [](int type, const EmscriptenMouseEvent* e, void* s) -> EM_BOOL { return OnMouse(type, e, s); };
    emscripten_set_mousedown_callback(canvas, self, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(canvas, self, EM_FALSE, mouse);
    // Listens on the window, not the canvas, so a button pressed on the canvas and released
    // outside it still ends its press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, mouse);
    emscripten_set_wheel_callback(canvas, self, EM_FALSE,
                                  [](int type, const EmscriptenWheelEvent* e, void* s) -> EM_BOOL { return OnWheel(type, e, s); });
    auto key = [](int type, const EmscriptenKeyboardEvent* e, void* s) -> EM_BOOL { return OnKey(type, e, s); };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, key);
    auto focus = [](int type, const EmscriptenFocusEvent* e, void* s) -> EM_BOOL { return OnFocus(type, e, s); };
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, focus);
    emscripten_set_visibilitychange_callback(
        self, EM_FALSE,
        [](int type, const EmscriptenVisibilityChangeEvent* e, void* s) -> EM_BOOL { return OnVisibility(type, e, s); });
    emscripten_set_deviceorientation_callback(
        self, EM_FALSE,
        [](int type, const EmscriptenDeviceOrientationEvent* e, void* s) -> EM_BOOL {
            return OnOrientation(type, e, s);
        });
    // Gives drawableSize and pixelsPerCss real values before the first PollEvents.
    w->Resize();
    return w;
}

// Setting a null callback removes a handler. Each registration made in Open has its counterpart
// here, on the same target; one left behind would call into a destroyed object. A handler added to
// Open needs a line here too.
GameWindow::~GameWindow() {
    const char* canvas = m_canvas.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_wheel_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr);
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(m_context));
}

// Only stores the value, so the buffer does not change size in the middle of a frame.
void GameWindow::SetRenderScale(float scale) {
    m_renderScale = std::clamp(scale, 0.25f, 1.0f);
}

// Works out the scale and the buffer size from the canvas's current layout. A 390×844 canvas at
// device pixel ratio 3 and render scale 0.5 has 1.5 buffer pixels per CSS pixel, hence a 585×1266
// buffer.
void GameWindow::Resize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(m_canvas.c_str(), &cssW, &cssH);
    m_css = {static_cast<float>(cssW), static_cast<float>(cssH)};
    m_pixelsPerCss = static_cast<float>(emscripten_get_device_pixel_ratio()) * m_renderScale;
    // A canvas laid out with no area still gets a 1×1 buffer, so neither side is ever zero.
    const glm::ivec2 buffer{std::max(1, static_cast<int>(std::lround(cssW * m_pixelsPerCss))),
                            std::max(1, static_cast<int>(std::lround(cssH * m_pixelsPerCss)))};
    // Setting a canvas's size clears its contents even when the size is the same, so it is done
    // only on a change. m_buffer starts at zero, so the first call always sets it.
    if (buffer != m_buffer) {
        emscripten_set_canvas_element_size(m_canvas.c_str(), buffer.x, buffer.y);
        m_buffer = buffer;
    }
}

// Resizing first means the caller handles these events with drawableSize already up to date.
// Events are appended in order of arrival, after whatever `out` already holds.
void GameWindow::PollEvents(std::vector<InputEvent>& out) {
    Resize();
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

int GameWindow::OnTouch(int type, const void* event, void* self) {
    auto& w = *static_cast<GameWindow*>(self);
    const auto& e = *static_cast<const EmscriptenTouchEvent*>(event);
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        // The browser took the gesture: every finger lets go, and none of them clicks.
        for (const Finger& f : w.m_fingers) {
            InputEvent up;
            up.type = InputEventType::PointerCancel;
            // The last recorded position stands in for the cancelled finger's place.
            up.position = f.position;
            up.pointer = f.id;
            w.Push(up);
        }
        w.m_fingers.clear();
        // A touchcancel cannot be cancelled: preventing it only earns a console error.
        return EM_FALSE;
    }
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The event lists the other fingers on the screen too. Without this check, putting down a
        // second finger would send another PointerDown for the first.
        if (!t.isChanged) continue;
        const long long id = static_cast<long long>(t.identifier);
        const glm::vec2 position = glm::vec2(static_cast<float>(t.targetX), static_cast<float>(t.targetY)) *
                                   w.m_pixelsPerCss;
        auto finger = std::find_if(w.m_fingers.begin(), w.m_fingers.end(), [id](const Finger& f) { return f.id == id; });
        InputEvent ev;
        ev.position = position;
        // Browsers number touches from 0 (Chromium) or with large numbers (Safari), never negative.
        ev.pointer = id == InputEvent::kMousePointer ? 1LL << 40 : id;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            ev.type = InputEventType::PointerDown;
            // A start for an identifier already held updates its entry, so m_fingers never has two
            // entries for one finger.
            if (finger == w.m_fingers.end())
                w.m_fingers.push_back({id, position});
            else
                finger->position = position;
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            if (finger == w.m_fingers.end()) continue;  // a finger that went down outside the canvas
            ev.type = InputEventType::PointerMove;
            // Taken before the stored position is overwritten: a finger going from (100, 50) to
            // (112, 47) gives (12, -3).
            ev.delta = position - finger->position;
            finger->position = position;
        } else {
            // Fingers not in the list, such as those cleared by a cancel, send no PointerUp.
            if (finger == w.m_fingers.end()) continue;
            ev.type = InputEventType::PointerUp;
            w.m_fingers.erase(finger);
        }
        w.Push(ev);
    }
    return EM_TRUE;  // no scrolling, no zooming, no mouse events synthesised from the touch
}

int GameWindow::OnMouse(int type, const void* event, void* self) {
    auto& w = *static_cast<GameWindow*>(self);
    const auto& e = *static_cast<const EmscriptenMouseEvent*>(event);
    // The button field means something only for presses and releases, so moves pass whatever it
    // holds. Other buttons are left to the page.
    if (e.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    InputEvent ev;
    ev.pointer = InputEvent::kMousePointer;
    ev.position = glm::vec2(static_cast<float>(e.targetX), static_cast<float>(e.targetY)) * w.m_pixelsPerCss;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            ev.type = InputEventType::PointerDown;
            w.m_mouseDown = true;
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // The window also reports releases of presses that began elsewhere on the page; these
            // are ignored, so a PointerUp follows a PointerDown.
            if (!w.m_mouseDown) return EM_FALSE;
            ev.type = InputEventType::PointerUp;
            w.m_mouseDown = false;
            break;
        default:
            ev.type = InputEventType::PointerMove;
            ev.delta = ev.position - w.m_lastMouse;
            break;
    }
    // Updated on presses and releases as well, so the next move's delta starts from there.
    w.m_lastMouse = ev.position;
    w.Push(ev);
    return EM_TRUE;
}

int GameWindow::OnWheel(int /*type*/, const void* event, void* self) {
    auto& w = *static_cast<GameWindow*>(self);
    const auto& e = *static_cast<const EmscriptenWheelEvent*>(event);
    // The page counts in pixels (about 100 a notch), lines (3 a notch) or pages; down is positive.
    const double perNotch = e.deltaMode == DOM_DELTA_PIXEL ? 100.0 : e.deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
    InputEvent ev;
    ev.type = InputEventType::Wheel;
    ev.position = glm::vec2(static_cast<float>(e.mouse.targetX), static_cast<float>(e.mouse.targetY)) * w.m_pixelsPerCss;
    // The vertical sign is flipped so that scrolling up is positive: 200 pixels down gives -2
    // notches, 6 lines up gives +2.
    ev.delta = {static_cast<float>(e.deltaX / perNotch), static_cast<float>(-e.deltaY / perNotch)};
    w.Push(ev);
    return EM_TRUE;  // the page itself does not scroll
}

int GameWindow::OnKey(int type, const void* event, void* self) {
    auto& w = *static_cast<GameWindow*>(self);
    const auto& e = *static_cast<const EmscriptenKeyboardEvent*>(event);
    const Key key = KeyOf(e.code);
    if (key == Key::Other) return EM_FALSE;  // the browser's own keys keep working
    // Repeats are not queued but still count as handled; otherwise holding an arrow would scroll
    // the page.
    if (e.repeat) return EM_TRUE;
    InputEvent ev;
    ev.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
    ev.key = key;
    w.Push(ev);
    return EM_TRUE;  // arrows and space do not scroll the page
}

// Only queues the change; it makes up no releases for keys or buttons held at that moment.
int GameWindow::OnFocus(int type, const void*, void* self) {
    InputEvent ev;
    ev.type = type == EMSCRIPTEN_EVENT_BLUR ? InputEventType::FocusLost : InputEventType::FocusGained;
    static_cast<GameWindow*>(self)->Push(ev);
    return EM_FALSE;
}

int GameWindow::OnVisibility(int, const void* event, void* self) {
    const auto& e = *static_cast<const EmscriptenVisibilityChangeEvent*>(event);
    InputEvent ev;
    ev.type = e.hidden ? InputEventType::Hidden : InputEventType::Shown;
    auto& w = *static_cast<GameWindow*>(self);
    // Runs inside the browser's callback, without waiting for a frame. The check matters because
    // calling an empty std::function throws.
    if (e.hidden && w.onHidden) w.onHidden();
    w.Push(ev);
    return EM_FALSE;
}

int GameWindow::OnOrientation(int, const void* event, void* self) {
    auto& w = *static_cast<GameWindow*>(self);
    const auto& e = *static_cast<const EmscriptenDeviceOrientationEvent*>(event);
    // Steering turns the device in the plane of its screen: around the axis pointing out of the
    // screen's top edge as the player holds it.
    double angle = 0;
    // Beta turns around the device's x axis and gamma around its y axis; the sign follows which
    // edge is on top. With the screen at 270, a beta of 20 becomes -20.
    switch (ScreenAngle()) {
        case 90:
            angle = e.beta;
            break;
        case 180:
            angle = -e.gamma;
            break;
        case 270:
            angle = -e.beta;
            break;
        default:
            angle = e.gamma;
            break;
    }
    // A NaN stored as the neutral position would make each later tilt NaN until the next Recenter,
    // so such readings are dropped before they change any state.
    if (!std::isfinite(angle)) return EM_FALSE;
    // Recenter can only set a flag, since the raw angle is known only here. The reading that
    // becomes neutral gives a tilt of 0.
    if (w.m_recenter) {
        w.m_neutral = static_cast<float>(angle);
        w.m_recenter = false;
    }
    float tilt = static_cast<float>(angle) - w.m_neutral;
    // Takes the short way round where the angle wraps: neutral 170 and reading -175 differ by
    // -345, which becomes 15. One correction is enough, as readings stay within -180 to 180.
    if (tilt > 180.0f) tilt -= 360.0f;
    if (tilt < -180.0f) tilt += 360.0f;
    w.m_tilt = tilt;
    w.m_hasTilt = true;
    return EM_FALSE;
}

}  // namespace engine
