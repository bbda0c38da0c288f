#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// The keys the game reacts to; everything else arrives as Other.
enum class Key { Up, Down, Left, Right, W, A, S, D, Space, H, Escape, Other };

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    /// The system took a pointer away (a gesture of its own, a call coming in): let go without a click.
    PointerCancel,
    KeyDown,
    KeyUp,
    /// The window gained or lost the keyboard focus.
    FocusGained,
    FocusLost,
    /// The window was minimised (the game goes to the background) or shown again.
    Hidden,
    Shown,
    Quit,
    /// The mouse wheel turned over `position`: `delta` in notches, x to the right, y away from the
    /// player (up a page).
    Wheel,
};

/// One thing the player did, as the window reports it: a mouse button or a finger going down, moving
/// or lifting (at `position`, window pixels, origin top left; `delta` is the movement since the last
/// event of that pointer; `pointer` tells the pointers apart: the mouse is kMousePointer, each finger
/// keeps one id from down to up), a key going down or up (auto-repeat is not reported), the window's focus
/// or visibility changing, or a request to close.
struct InputEvent {
    /// The pointer id of the mouse; fingers have ids of their own, never this one.
    static constexpr long long kMousePointer = -1;

    InputEventType type = InputEventType::Quit;
    long long pointer = kMousePointer;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    Key key = Key::Other;
};

}  // namespace engine
