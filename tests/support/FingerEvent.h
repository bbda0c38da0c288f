#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

namespace testing_support {

/// An SDL finger event at a window pixel (and moved by `delta` pixels) on a window of `size` pixels,
/// as a touch screen reports it: positions as fractions of the window, full pressure, touch device 1.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, glm::vec2 pixel, glm::vec2 delta, glm::vec2 size) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = pixel.x / size.x;
    ev.tfinger.y = pixel.y / size.y;
    ev.tfinger.dx = delta.x / size.x;
    ev.tfinger.dy = delta.y / size.y;
    ev.tfinger.pressure = 1;
    return ev;
}

}  // namespace testing_support
