#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// An axis-aligned rectangle: `x`, `y` is its lower corner on both axes, `w`, `h` its extents. Which way
/// y points is the owner's to say (the canvas counts up from the bottom, the window down from the top).
struct UiRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool operator==(const UiRect&) const = default;
};

/// Insets from each edge of a window, in pixels: what a notch or rounded corners hide.
struct UiInsets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool operator==(const UiInsets&) const = default;
};

}  // namespace engine
