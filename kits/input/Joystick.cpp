/*
 * Keeps two axes in -1..1 as the stick's only state: SetAxes writes them for finger, script and
 * release alike, and the knob's position is worked out from them. Drag takes offsets with y down
 * and flips them to y up; knobOffset flips them back. Contains and Drag work in unshrunk stick
 * units, while Reserve applies FitScale itself to answer in canvas units.
 */
#include "kits/input/Joystick.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"

namespace kits {

namespace {
// std::clamp lets NaN through, so it is caught first; an infinity also reads 0, not full
// deflection.
float Axis(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

void Joystick::Bind(engine::BindingRegistry& r) {
    r.Type<Joystick>()
        .Field("radius", &Joystick::radius)
        .Field("screenControl", &Joystick::screenControl)
        .Getter<Joystick>("Horizontal", [](Joystick& j) { return static_cast<double>(j.Horizontal()); })
        .Getter<Joystick>("Vertical", [](Joystick& j) { return static_cast<double>(j.Vertical()); })
        .Op("SetAxes", &Joystick::SetAxes)
        .Op("Release", &Joystick::Release);
}

void Joystick::SetAxes(float horizontal, float vertical) {
    m_axes = {Axis(horizontal), Axis(vertical)};
}

bool Joystick::Contains(glm::vec2 offset) const {
    // A little more than the ring, so a thumb landing on its edge still takes it.
    return glm::length(offset) <= radius * 1.35f;
}

void Joystick::Drag(glm::vec2 offset) {
    const float length = glm::length(offset);
    // Pulls a finger beyond the ring back along its own direction: with radius 110, (220, 0)
    // becomes (110, 0) and the axes read (1, 0).
    if (length > radius && length > 0) offset *= radius / length;
    const float r = radius > 0 ? radius : 1.0f;
    SetAxes(offset.x / r, -offset.y / r);
}

glm::vec2 Joystick::knobOffset() const {
    glm::vec2 offset(m_axes.x, -m_axes.y);
    const float length = glm::length(offset);
    // Both axes at 1 give a length of 1.41, which would put the knob outside the ring.
    if (length > 1.0f) offset /= length;
    return offset * radius;
}

float Joystick::FitScale(glm::vec2 canvas) const {
    const float reach = 2.0f * radius * 1.35f;
    const float room = kMostOfShortSide * std::min(canvas.x, canvas.y);
    // Written as negated tests so NaN sizes also fall back to 1. With radius 110 the reach is 297;
    // a canvas 400 wide leaves room for 220, giving about 0.74.
    if (!(reach > 0) || !(room > 0) || reach <= room) return 1.0f;
    return room / reach;
}

void Joystick::Reserve(glm::vec2 canvas, std::vector<engine::UiRect>& out, std::vector<engine::UiRect>&) const {
    if (!screenControl) return;
    // The ring and the thumb's margin round it that still takes the stick (Contains), as shown.
    const float fit = FitScale(canvas);
    const float reach = radius * 1.35f * fit;
    const glm::vec2 centre = fromBottomLeft * fit;
    out.push_back({centre.x - reach, centre.y - reach, 2 * reach, 2 * reach});
}

std::vector<Joystick*> Joystick::Shown(engine::Engine& engine) {
    std::vector<Joystick*> out;
    Shown(engine, out);
    return out;
}

void Joystick::Shown(engine::Engine& engine, std::vector<Joystick*>& out) {
    out.clear();
    engine.ForEachComponent([&out](engine::Component& c) {
        if (auto* j = dynamic_cast<Joystick*>(&c); j != nullptr && j->screenControl && j->isActiveAndEnabled())
            out.push_back(j);
    });
}

}  // namespace kits
