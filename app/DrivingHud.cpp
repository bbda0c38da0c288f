#include "app/DrivingHud.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/gl/UiPainter.h"
#include "engine/ui/CanvasLayout.h"
#include "game/gameplay/GameMngr.h"
#include "kits/input/DrivingControlsArea.h"
#include "kits/input/DrivingLayout.h"
#include "kits/input/TouchDriver.h"
#include "kits/nav/Minimap.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/VehicleSettings.h"

namespace app {

namespace {

using kits::TouchControl;

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kGlass{0.05f, 0.07f, 0.11f, 0.55f};
constexpr glm::vec4 kGlassHeld{0.96f, 0.58f, 0.10f, 0.85f};
constexpr glm::vec4 kRim{1, 1, 1, 0.55f};
constexpr glm::vec4 kRoute{0.25f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kTarget{1.0f, 0.3f, 0.2f, 1.0f};

/// Clips the segment a-b to `r`; false when nothing of it is inside (Liang-Barsky).
bool Clip(glm::vec2& a, glm::vec2& b, const engine::UiRect& r) {
    float t0 = 0, t1 = 1;
    const glm::vec2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - r.x, r.x + r.w - a.x, a.y - r.y, r.y + r.h - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const glm::vec2 a0 = a;
    a = a0 + d * t0;
    b = a0 + d * t1;
    return true;
}

/// A pad of the touch controls: `icon` names a Material icon, or with `picture` a picture of ours.
void Pad(engine::UiPainter& p, const kits::TouchDriver& touch, TouchControl c, const char* icon, const char* word,
         float scale, glm::ivec2 viewport = {}, bool picture = false) {
    const engine::UiRect& r = touch.rect(c);
    const bool held = touch.held(c);
    const float radius = std::min(r.w, r.h) * 0.22f;
    p.RoundRect({r.x, r.y + 4 * scale, r.w, r.h}, radius, glm::vec4(0, 0, 0, 0.25f));
    p.RoundRect(r, radius, held ? kGlassHeld : kGlass);
    p.RoundRect(r, radius, kRim, std::max(1.5f, 3 * scale));
    const float iconSize = std::min(r.w, r.h) * 0.55f;
    const glm::vec2 c0 = r.center();
    if (word != nullptr) {
        const glm::vec2 at{c0.x, c0.y - iconSize * 0.18f};
        if (!picture || !p.Sprite(icon, {at.x - iconSize * 0.5f, at.y - iconSize * 0.5f, iconSize, iconSize}, viewport))
            p.Icon(icon, at, iconSize, kWhite);
        p.Text(word, {c0.x, r.y + r.h - std::max(22.0f * scale, r.h * 0.14f)}, std::max(20.0f * scale, 12.0f), kWhite);
    } else {
        p.Icon(icon, c0, iconSize, kWhite);
    }
}

void Wheel(engine::UiPainter& p, const kits::TouchDriver& touch, float scale) {
    const engine::UiRect& r = touch.rect(TouchControl::Wheel);
    const glm::vec2 c = r.center();
    const float radius = r.w * 0.5f;
    const float rim = radius * 0.16f;
    p.Circle(c, radius, glm::vec4(0, 0, 0, 0.18f));
    p.Circle(c, radius - rim * 0.5f, touch.held(TouchControl::Wheel) ? glm::vec4(0.96f, 0.58f, 0.1f, 0.95f)
                                                                        : glm::vec4(0.12f, 0.13f, 0.16f, 0.9f),
             rim);
    // Three spokes and a top mark that turn with the wheel.
    const float a = glm::radians(touch.wheelAngle());
    auto dir = [&](float deg) {
        const float t = a + glm::radians(deg);
        return glm::vec2(std::sin(t), -std::cos(t));
    };
    const glm::vec4 spoke{0.2f, 0.21f, 0.25f, 0.95f};
    for (float deg : {90.0f, 180.0f, 270.0f}) p.Line(c, c + dir(deg) * (radius - rim), rim * 0.7f, spoke);
    p.Circle(c, radius * 0.24f, glm::vec4(0.16f, 0.17f, 0.2f, 1));
    p.Circle(c, radius * 0.24f, kRim, std::max(1.5f, 2 * scale));
    p.Line(c + dir(0) * (radius - rim * 1.1f), c + dir(0) * (radius - rim * 0.1f), rim * 0.6f,
           glm::vec4(0.96f, 0.58f, 0.1f, 1));
    p.Circle(c, radius - rim * 0.5f, kRim, std::max(1.0f, 1.5f * scale));
}

void Tilt(engine::UiPainter& p, const kits::TouchDriver& touch, const engine::UiRect& gauge, float scale) {
    Pad(p, touch, TouchControl::Recenter, "screen_rotation", nullptr, scale);
    // A level that leans as the device tilts, right of the recenter button.
    const engine::UiRect& r = touch.rect(TouchControl::Recenter);
    const float w = gauge.w;
    if (w <= 0) return;
    const glm::vec2 c = gauge.center();
    const float steer = touch.steer();
    const float ang = steer * 0.5f;
    const glm::vec2 d{std::cos(ang), std::sin(ang)};
    p.RoundRect({c.x - w * 0.5f, c.y - r.h * 0.18f, w, r.h * 0.36f}, r.h * 0.18f, kGlass);
    p.Line(c - d * w * 0.42f, c + d * w * 0.42f, std::max(3.0f, 6 * scale), kWhite);
    p.Circle(c + glm::vec2(steer * w * 0.42f, 0), std::max(6.0f, 12 * scale), kGlassHeld);
}

void Speedometer(engine::UiPainter& p, glm::vec2 c, float radius, float kmh, float scale) {
    p.Circle(c, radius, glm::vec4(0.05f, 0.07f, 0.11f, 0.7f));
    const float share = std::clamp(std::abs(kmh) / 100.0f, 0.0f, 1.0f);
    // The dial's arc from lower left round to lower right, lit up to the speed.
    const float from = glm::radians(225.0f), span = glm::radians(270.0f);
    const int ticks = 28;
    for (int i = 0; i < ticks; ++i) {
        const float t = static_cast<float>(i) / (ticks - 1);
        const float ang = from - span * t;
        const glm::vec2 d{std::cos(ang), -std::sin(ang)};
        const glm::vec4 col = t <= share ? glm::vec4(0.96f, 0.58f, 0.1f, 1) : glm::vec4(1, 1, 1, 0.25f);
        p.Line(c + d * radius * 0.78f, c + d * radius * 0.9f, std::max(2.0f, radius * 0.06f), col);
    }
    p.Text(std::to_string(static_cast<int>(std::lround(std::abs(kmh)))), {c.x, c.y - radius * 0.08f},
           radius * 0.62f, kWhite);
    p.Text("km/h", {c.x, c.y + radius * 0.42f}, std::max(14.0f, radius * 0.24f), glm::vec4(1, 1, 1, 0.8f));
    (void)scale;
}

void Minimap(engine::UiPainter& p, engine::Engine& engine, const kits::VehicleController& vehicle,
             const engine::UiRect& r, float scale) {
    const float radius = 22.0f * scale;
    p.RoundRect({r.x, r.y + 4 * scale, r.w, r.h}, radius, glm::vec4(0, 0, 0, 0.3f));
    p.RoundRect(r, radius, glm::vec4(0.16f, 0.3f, 0.18f, 0.88f));
    const engine::GameObject& truck = vehicle.gameObject();
    const glm::vec3 pos = truck.position();
    glm::vec3 fwd3 = truck.rotation() * glm::vec3(0, 0, 1);
    float range = 120.0f;
    bool rotate = true;
    if (auto* map = dynamic_cast<kits::Minimap*>(engine.FindComponentByType("Minimap"))) {
        range = std::max(30.0f, map->height);
        rotate = map->rotateWithTarget;
    }
    if (!rotate) fwd3 = {0, 0, 1};
    glm::vec2 fwd = glm::normalize(glm::vec2(fwd3.x, fwd3.z) + glm::vec2(0, 1e-6f));
    // The 3D view's right (forward × up), so the map and the windscreen agree.
    const glm::vec2 right{-fwd.y, fwd.x};
    const glm::vec2 centre = r.center();
    const float k = r.w * 0.5f / range;
    auto toMap = [&](const glm::vec3& w) {
        const glm::vec2 rel{w.x - pos.x, w.z - pos.z};
        return glm::vec2(centre.x + glm::dot(rel, right) * k, centre.y - glm::dot(rel, fwd) * k);
    };
    const engine::UiRect inner{r.x + 6 * scale, r.y + 6 * scale, r.w - 12 * scale, r.h - 12 * scale};
    const kits::PathLine* line = truck.GetComponentInChildren<kits::PathLine>();
    if (line != nullptr && line->roadGraph) {
        const kits::RoadGraph& g = *line->roadGraph;
        for (const auto& e : g.edges()) {
            glm::vec2 a = toMap(g.node(e.a)), b = toMap(g.node(e.b));
            if (Clip(a, b, inner)) p.Line(a, b, std::max(3.0f, 7 * scale), glm::vec4(0.42f, 0.44f, 0.47f, 1));
        }
    }
    if (line != nullptr && line->points().size() >= 2) {
        const auto& pts = line->points();
        for (size_t i = 1; i < pts.size(); ++i) {
            glm::vec2 a = toMap(pts[i - 1]), b = toMap(pts[i]);
            if (Clip(a, b, inner)) p.Line(a, b, std::max(2.5f, 5 * scale), kRoute);
        }
        const engine::GameObject* dest = line->destination.Get();
        const glm::vec2 t = toMap(dest != nullptr ? dest->position() : pts.back());
        const glm::vec2 held = glm::clamp(t, glm::vec2(inner.x, inner.y), glm::vec2(inner.x + inner.w, inner.y + inner.h));
        p.Circle(held, 11 * scale, kTarget);
        p.Circle(held, 11 * scale, kWhite, 3 * scale);
    }
    p.Icon("navigation", centre, 40 * scale, kWhite);
    p.RoundRect(r, radius, glm::vec4(1, 1, 1, 0.4f), std::max(1.5f, 3 * scale));
}

}  // namespace

void DrivingHud::Draw(engine::Engine& engine, const engine::CanvasLayout& layout, engine::UiPainter& p,
                      const kits::TouchDriver* touch, glm::ivec2 viewport) {
    auto* gm = dynamic_cast<game::GameMngr*>(engine.FindComponentByType("GameMngr"));
    const engine::GameObject* drive = gm != nullptr ? gm->CanvesDrive.Get() : nullptr;
    if (drive == nullptr || !drive->activeInHierarchy()) return;
    auto* manager = dynamic_cast<kits::VehicleSceneManager*>(engine.FindComponentByType("VehicleSceneManager"));
    const kits::VehicleController* vehicle = manager != nullptr ? manager->activePlayerVehicle.Get() : nullptr;
    if (vehicle == nullptr || !vehicle->gameObject().activeInHierarchy()) return;
    // Under a modal panel's veil (pause, result) the driving read-outs give way to its buttons.
    for (const engine::UiElement& e : layout.elements())
        if (e.scrim) return;

    const float s = layout.scale();
    const engine::UiInsets& safe = layout.safeInsets();
    const glm::vec2 canvas = layout.canvasSize();
    auto toWindow = [&](const engine::UiRect& r) {
        return engine::UiRect{safe.left + r.x * s, safe.top + (canvas.y - r.y - r.h) * s, r.w * s, r.h * s};
    };
    // The same places the canvas layout kept clear (DrivingControlsArea).
    const auto* settings =
        dynamic_cast<const kits::VehicleSettings*>(engine.FindComponentByType(kits::VehicleSettings::kTypeName));
    const kits::MobileController mode =
        touch != nullptr ? touch->mode() : settings != nullptr ? settings->mobileController : kits::MobileController::TouchScreen;
    const kits::DrivingLayout hud = kits::DrivingLayout::For(canvas, mode);
    const auto* area = drive->GetComponent<kits::DrivingControlsArea>();
    // They give way to a message card, and to control rows that need their room.
    const bool readouts = (area == nullptr || area->ReadoutsShown()) && !layout.yielded();
    p.Begin();
    if (touch != nullptr) {
        switch (touch->mode()) {
            case kits::MobileController::TouchScreen:
                Pad(p, *touch, TouchControl::Left, "chevron_left", nullptr, s);
                Pad(p, *touch, TouchControl::Right, "chevron_right", nullptr, s);
                break;
            case kits::MobileController::SteeringWheel:
                Wheel(p, *touch, s);
                break;
            case kits::MobileController::Gyro:
                Tilt(p, *touch, toWindow(hud.tiltGauge), s);
                break;
        }
        Pad(p, *touch, TouchControl::Brake, "pedal_brake", "BRAKE", s, viewport, true);
        Pad(p, *touch, TouchControl::Gas, "pedal_gas", "GAS", s, viewport, true);
    }
    if (!readouts) {
        p.End(viewport);
        return;
    }
    if (hud.minimap.w > 0 && hud.minimap.h > 0) Minimap(p, engine, *vehicle, toWindow(hud.minimap), s);
    const engine::UiRect dial = toWindow(hud.speedometer);
    if (dial.w > 0) Speedometer(p, dial.center(), dial.w * 0.5f, vehicle->speed, s);
    p.End(viewport);
}

}  // namespace app
