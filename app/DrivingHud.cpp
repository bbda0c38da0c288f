#include "app/DrivingHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "app/GuidePalette.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/UiPainter.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/FontMetrics.h"
#include "game/gameplay/Drive_FuelStation.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/TutorialHints.h"
#include "kits/input/DrivingControlsArea.h"
#include "kits/input/DrivingLayout.h"
#include "kits/input/TouchDriver.h"
#include "kits/nav/FullMap.h"
#include "kits/nav/Minimap.h"
#include "kits/nav/MinimapFrame.h"
#include "kits/nav/PathLine.h"
#include "kits/nav/TurnAdvice.h"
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
constexpr glm::vec4 kRoute = GuidePalette::kRoute;
constexpr glm::vec4 kTarget = GuidePalette::kTarget;

/// Clips the segment a-b to `r`; false when nothing of it is inside (Liang-Barsky).
bool Clip(glm::vec2& a, glm::vec2& b, const engine::UiRect& r) {
    // The part kept runs from t0 to t1 along the segment. For a from (-5, 5) to b at (15, 5) and a
    // 10 by 10 rectangle at the origin, the left edge gives t0 = 0.25 and the right edge t1 =
    // 0.75, leaving (0, 5) to (10, 5).
    float t0 = 0, t1 = 1;
    const glm::vec2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - r.x, r.x + r.w - a.x, a.y - r.y, r.y + r.h - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside it, or the edge sets
        // no limit. This also keeps the division below from dividing by zero.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float t = q[i] / p[i];
        // A negative p means the segment enters across this edge and raises t0; a positive one
        // means it leaves and lowers t1. Once they cross, nothing is inside.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both ends are measured from the old start, which the next line overwrites.
    const glm::vec2 a0 = a;
    a = a0 + d * t0;
    b = a0 + d * t1;
    return true;
}

/// The player's larger text in window pixels (0 while it is off).
float TextFloor(const engine::CanvasLayout& layout) {
    return layout.textFloor() / 25.4f * (layout.dpi() > 0 ? layout.dpi() : 160.0f);
}

/// The size to draw `words` at: `want`, or the larger text's `floor` when that is more, as far as
/// the words then keep within `room` pixels across.
float AtLeast(std::string_view words, float want, float floor, float room) {
    if (floor <= want) return want;
    static const engine::MeasureText measure = engine::FontMetrics::Interface();
    const float w = measure(words, floor);
    return w <= room ? floor : std::max(want, floor * room / w);
}

/// A pad of the touch controls: `icon` names a Material icon, or with `picture` a picture of ours.
void Pad(engine::UiPainter& p, const kits::TouchDriver& touch, TouchControl c, const char* icon, const char* word,
         float scale, glm::ivec2 viewport = {}, bool picture = false, float floor = 0) {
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
        // The word shrinks to the pad's width where a narrow upright pad cannot hold it.
        static const engine::MeasureText measure = engine::FontMetrics::Interface();
        float px = std::max({20.0f * scale, 12.0f, floor});
        const float room = r.w * 0.74f;
        if (const float w = measure(word, px); w > room) px *= room / w;
        p.Text(word, {c0.x, r.y + r.h - std::max(22.0f * scale, r.h * 0.14f)}, px, kWhite);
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
    // Turns degrees clockwise from the top of the wheel into a window direction, where y grows
    // downwards: with the wheel straight, 0 gives (0, -1), up, and 90 gives (1, 0), right. The
    // spokes use 90, 180 and 270, which leaves 0 free for the mark.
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
    // A layout without room for the gauge still gets the recenter button.
    if (w <= 0) return;
    const glm::vec2 c = gauge.center();
    const float steer = touch.steer();
    // A steer of 1 leans the line by half a radian, about 29 degrees, with its right end down. The
    // dot moves to the same side, by the line's half length at that steer.
    const float ang = steer * 0.5f;
    const glm::vec2 d{std::cos(ang), std::sin(ang)};
    p.RoundRect({c.x - w * 0.5f, c.y - r.h * 0.18f, w, r.h * 0.36f}, r.h * 0.18f, kGlass);
    p.Line(c - d * w * 0.42f, c + d * w * 0.42f, std::max(3.0f, 6 * scale), kWhite);
    p.Circle(c + glm::vec2(steer * w * 0.42f, 0), std::max(6.0f, 12 * scale), kGlassHeld);
}

void Speedometer(engine::UiPainter& p, glm::vec2 c, float radius, float kmh, float scale, float floor) {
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
    p.Text("km/h", {c.x, c.y + radius * 0.42f}, AtLeast("km/h", std::max(14.0f, radius * 0.24f), floor, radius),
           glm::vec4(1, 1, 1, 0.8f));
    (void)scale;
}

void Minimap(engine::UiPainter& p, engine::Engine& engine, const kits::VehicleController& vehicle,
             const engine::UiRect& r, float scale) {
    const float radius = 22.0f * scale;
    p.RoundRect({r.x, r.y + 4 * scale, r.w, r.h}, radius, glm::vec4(0, 0, 0, 0.3f));
    p.RoundRect(r, radius, glm::vec4(0.16f, 0.3f, 0.18f, 0.88f));
    const engine::GameObject& truck = vehicle.gameObject();
    const glm::vec3 pos = truck.position();
    const glm::vec3 fwd3 = truck.rotation() * glm::vec3(0, 0, 1);
    float range = 120.0f;
    bool rotate = true;
    if (auto* map = dynamic_cast<kits::Minimap*>(engine.FindComponentByType("Minimap"))) {
        range = std::max(30.0f, map->height);
        rotate = map->rotateWithTarget;
    }
    // Turned as the 3D view is, so the map and the windscreen agree on left and right.
    const kits::MinimapFrame frame = kits::MinimapFrame::Of(pos, fwd3, rotate);
    const glm::vec2 centre = r.center();
    const float k = r.w * 0.5f / range;
    auto toMap = [&](const glm::vec3& w) {
        const glm::vec2 m = frame.ToMap(w);
        return glm::vec2(centre.x + m.x * k, centre.y - m.y * k);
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


/// A distance as the sign reads it: to 5 m under 100 m, to 10 m under a kilometre, then in km.
std::string Metres(float m) {
    char text[32];
    if (m >= 995.0f)
        std::snprintf(text, sizeof text, "%.1f km", static_cast<double>(m) / 1000.0);
    else if (m >= 100.0f)
        std::snprintf(text, sizeof text, "%d m", static_cast<int>(std::lround(m / 10.0f)) * 10);
    else
        std::snprintf(text, sizeof text, "%d m", static_cast<int>(std::lround(m / 5.0f)) * 5);
    return text;
}

/// An arrow for the turn in the square `box`: a stem up from the bottom, then on ahead, off to a
/// side, or over and back down for turning round.
void TurnArrow(engine::UiPainter& p, kits::TurnAdvice::Kind kind, const engine::UiRect& box) {
    using Kind = kits::TurnAdvice::Kind;
    const float u = box.w;
    const glm::vec2 o{box.x, box.y};
    const float width = u * 0.12f;
    auto at = [&](float x, float y) { return o + glm::vec2(x, y) * u; };
    auto head = [&](glm::vec2 tip, glm::vec2 dir) {
        const glm::vec2 side{-dir.y, dir.x};
        p.Line(tip, tip - (dir + side) * u * 0.2f, width, kWhite);
        p.Line(tip, tip - (dir - side) * u * 0.2f, width, kWhite);
    };
    switch (kind) {
        case Kind::Straight:
            p.Line(at(0.5f, 0.9f), at(0.5f, 0.12f), width, kWhite);
            head(at(0.5f, 0.12f), {0, -1});
            break;
        case Kind::Left:
        case Kind::Right: {
            const float side = kind == Kind::Right ? 1.0f : -1.0f;
            p.Line(at(0.5f - side * 0.18f, 0.9f), at(0.5f - side * 0.18f, 0.42f), width, kWhite);
            p.Line(at(0.5f - side * 0.18f, 0.42f), at(0.5f + side * 0.34f, 0.42f), width, kWhite);
            head(at(0.5f + side * 0.34f, 0.42f), {side, 0});
            break;
        }
        case Kind::TurnRound: {
            // Up the right, over the top in a half circle, down the left.
            p.Line(at(0.7f, 0.9f), at(0.7f, 0.42f), width, kWhite);
            const glm::vec2 c = at(0.5f, 0.42f);
            glm::vec2 last = at(0.7f, 0.42f);
            for (int i = 1; i <= 8; ++i) {
                const float a = glm::radians(180.0f * static_cast<float>(i) / 8.0f);
                const glm::vec2 next = c + glm::vec2(std::cos(a), -std::sin(a)) * u * 0.2f;
                p.Line(last, next, width, kWhite);
                last = next;
            }
            p.Line(at(0.3f, 0.42f), at(0.3f, 0.7f), width, kWhite);
            head(at(0.3f, 0.72f), {0, 1});
            break;
        }
        case Kind::Arrive:
            p.Circle(at(0.5f, 0.5f), u * 0.3f, kTarget);
            p.Circle(at(0.5f, 0.5f), u * 0.3f, kWhite, width * 0.7f);
            break;
        case Kind::None:
            break;
    }
}

/// The sign of the next turn on the route: its arrow, the metres to it and its words.
void TurnSign(engine::UiPainter& p, const kits::VehicleController& vehicle, const engine::UiRect& r, float scale,
              float floor) {
    const engine::GameObject& truck = vehicle.gameObject();
    const kits::PathLine* line = truck.GetComponentInChildren<kits::PathLine>();
    if (line == nullptr || line->destination.Get() == nullptr) return;
    const kits::TurnAdvice advice =
        kits::TurnAdvice::For(line->points(), truck.rotation() * glm::vec3(0, 0, 1), line->roadGraph.get());
    if (advice.kind == kits::TurnAdvice::Kind::None) return;
    const bool round = advice.kind == kits::TurnAdvice::Kind::TurnRound;
    const float radius = r.h * 0.22f;
    p.RoundRect({r.x, r.y + 4 * scale, r.w, r.h}, radius, glm::vec4(0, 0, 0, 0.3f));
    p.RoundRect(r, radius, round ? glm::vec4(0.78f, 0.2f, 0.12f, 0.92f) : glm::vec4(0.07f, 0.32f, 0.55f, 0.92f));
    p.RoundRect(r, radius, kRim, std::max(1.5f, 3 * scale));
    const float pad = r.h * 0.12f;
    const engine::UiRect box{r.x + pad, r.y + pad, r.h - 2 * pad, r.h - 2 * pad};
    TurnArrow(p, advice.kind, box);
    const float textX = (box.x + box.w + r.x + r.w) * 0.5f;
    const float room = (r.x + r.w - box.x - box.w) * 0.9f;
    if (round) {
        p.Text(advice.Words(), {textX, r.y + r.h * 0.5f}, AtLeast(advice.Words(), r.h * 0.3f, floor, room), kWhite);
        return;
    }
    p.Text(Metres(advice.metres), {textX, r.y + r.h * 0.36f}, r.h * 0.42f, kWhite);
    p.Text(advice.Words(), {textX, r.y + r.h * 0.76f}, AtLeast(advice.Words(), r.h * 0.26f, floor, room),
           glm::vec4(1, 1, 1, 0.9f));
}

/// The gear sign: D while the truck drives forward, R (and lit) while it backs up.
void GearSign(engine::UiPainter& p, const kits::VehicleController& vehicle, const engine::UiRect& r, float scale) {
    const bool reverse = vehicle.currentGear() < 0;
    const float radius = r.w * 0.22f;
    p.RoundRect({r.x, r.y + 3 * scale, r.w, r.h}, radius, glm::vec4(0, 0, 0, 0.25f));
    p.RoundRect(r, radius, reverse ? glm::vec4(0.95f, 0.95f, 0.92f, 0.95f) : kGlass);
    p.RoundRect(r, radius, kRim, std::max(1.5f, 2.5f * scale));
    p.Text(reverse ? "R" : "D", r.center(), r.h * 0.62f, reverse ? glm::vec4(0.1f, 0.1f, 0.12f, 1) : kWhite);
}

/// The full map, north up, over the whole screen: every road, the route, the fuel stations, the
/// target and the truck, with how to close it.
void FullMapView(engine::UiPainter& p, engine::Engine& engine, const kits::VehicleController& vehicle,
                 const engine::UiRect& screen, float scale, float floor) {
    const float margin = 24 * scale;
    const float caption = 44 * scale;
    const engine::UiRect panel{screen.x + margin, screen.y + margin + caption, screen.w - 2 * margin,
                               screen.h - 2 * margin - 2 * caption};
    p.Text("MAP", {screen.x + screen.w * 0.5f, screen.y + margin + caption * 0.5f}, caption * 0.7f, kWhite);
    p.Text("Tap anywhere to close", {screen.x + screen.w * 0.5f, panel.y + panel.h + caption * 0.55f},
           AtLeast("Tap anywhere to close", caption * 0.5f, floor, screen.w * 0.9f), glm::vec4(1, 1, 1, 0.9f));
    const float radius = 22.0f * scale;
    p.RoundRect(panel, radius, glm::vec4(0.16f, 0.3f, 0.18f, 1.0f));
    const engine::GameObject& truck = vehicle.gameObject();
    const kits::PathLine* line = truck.GetComponentInChildren<kits::PathLine>();
    const kits::RoadGraph* roads = line != nullptr ? line->roadGraph.get() : nullptr;
    // What the map must hold: the roads, the truck, the target.
    glm::vec2 low{truck.position().x, truck.position().z}, high = low;
    auto take = [&](const glm::vec3& w) {
        low = glm::min(low, glm::vec2(w.x, w.z));
        high = glm::max(high, glm::vec2(w.x, w.z));
    };
    if (roads != nullptr)
        for (kits::RoadGraph::NodeId n = 0; n < roads->nodeCount(); ++n) take(roads->node(n));
    const engine::GameObject* dest = line != nullptr ? line->destination.Get() : nullptr;
    if (dest != nullptr) take(dest->position());
    const glm::vec2 middle = (low + high) * 0.5f;
    const glm::vec2 span = glm::max(high - low, glm::vec2(50.0f));
    const engine::UiRect inner{panel.x + 30 * scale, panel.y + 30 * scale, panel.w - 60 * scale, panel.h - 60 * scale};
    const float k = std::min(inner.w / span.x, inner.h / span.y);
    const kits::MinimapFrame frame = kits::MinimapFrame::Of({middle.x, 0, middle.y}, {0, 0, 1}, false);
    const glm::vec2 centre = inner.center();
    auto toMap = [&](const glm::vec3& w) {
        const glm::vec2 m = frame.ToMap(w);
        return glm::vec2(centre.x + m.x * k, centre.y - m.y * k);
    };
    if (roads != nullptr)
        for (const auto& e : roads->edges())
            p.Line(toMap(roads->node(e.a)), toMap(roads->node(e.b)), std::max(3.0f, 9 * scale),
                   glm::vec4(0.42f, 0.44f, 0.47f, 1));
    if (line != nullptr && line->points().size() >= 2) {
        const auto& pts = line->points();
        for (size_t i = 1; i < pts.size(); ++i) p.Line(toMap(pts[i - 1]), toMap(pts[i]), std::max(2.5f, 6 * scale), kRoute);
    }
    engine.ForEachComponent([&](engine::Component& c) {
        if (dynamic_cast<game::Drive_FuelStation*>(&c) == nullptr || !c.gameObject().activeInHierarchy()) return;
        const glm::vec2 at = toMap(c.gameObject().position());
        p.Circle(at, 22 * scale, GuidePalette::kFuel);
        p.Icon("local_gas_station", at, 30 * scale, kWhite);
    });
    if (dest != nullptr) {
        const glm::vec2 t = toMap(dest->position());
        p.Circle(t, 16 * scale, kTarget);
        p.Circle(t, 16 * scale, kWhite, 4 * scale);
    }
    // The truck: an arrow the way it heads (on the map, +x right and +z up).
    const glm::vec3 f3 = truck.rotation() * glm::vec3(0, 0, 1);
    glm::vec2 f{f3.x, -f3.z};
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec2(0, -1);
    const glm::vec2 side{-f.y, f.x};
    const glm::vec2 at = toMap(truck.position());
    const float s = 26 * scale;
    p.Circle(at, s * 0.9f, glm::vec4(0.05f, 0.07f, 0.11f, 0.8f));
    const glm::vec2 tip = at + f * s, l = at - f * s * 0.6f + side * s * 0.6f, r = at - f * s * 0.6f - side * s * 0.6f;
    const float w = std::max(2.0f, 6 * scale);
    p.Line(tip, l, w, kWhite);
    p.Line(tip, r, w, kWhite);
    p.Line(l, at - f * s * 0.2f, w, kWhite);
    p.Line(r, at - f * s * 0.2f, w, kWhite);
    p.RoundRect(panel, radius, glm::vec4(1, 1, 1, 0.4f), std::max(1.5f, 3 * scale));
}

/// What the HUD is drawn for this frame: the player's truck while the driving canvas shows and no
/// modal panel is open, with the layout of its read-outs.
struct Scene {
    const kits::VehicleController* vehicle = nullptr;
    kits::DrivingLayout hud;
    kits::MobileController mode = kits::MobileController::TouchScreen;
    bool readouts = false;
};

/// Sideways the turn sign stands over the steering, where a short screen's top row (the pause
/// button, the radio, a message card) may reach down to it: it keeps a gap under whatever lies over
/// it, giving up height (never under a control's least size) rather than touching a button; where
/// even that cannot keep it clear (the first drive's hint card over a short screen's steering), it
/// makes way until the card has gone.
void FitTurnSign(const engine::CanvasLayout& layout, kits::DrivingLayout& hud) {
    constexpr float kClearance = 12.0f;  // canvas units between the sign and what is over it
    const float s = layout.scale();
    if (hud.turnSignYields || !(s > 0)) return;
    const engine::UiInsets& safe = layout.safeInsets();
    const glm::vec2 canvas = layout.canvasSize();
    const float screen = canvas.x * canvas.y * s * s;
    engine::UiRect& sign = hud.turnSign;
    float top = sign.y + sign.h;
    for (const engine::UiElement& e : layout.elements()) {
        if (e.rect.w * e.rect.h > 0.25f * screen) continue;  // a panel over the screen, not a button
        const float x = (e.rect.x - safe.left) / s, w = e.rect.w / s;
        const float bottom = canvas.y - (e.rect.y + e.rect.h - safe.top) / s;  // canvas y counts up
        const float over = canvas.y - (e.rect.y - safe.top) / s;
        if (x >= sign.x + sign.w || sign.x >= x + w || over <= sign.y) continue;  // beside or under it
        // What reaches down into the sign's least height leaves it no room at all.
        top = std::min(top, bottom < sign.y + kits::DrivingLayout::kMinSize ? sign.y : bottom - kClearance);
    }
    if (top - sign.y < kits::DrivingLayout::kMinSize) {
        sign = {};
        return;
    }
    sign.h = std::min(sign.h, top - sign.y);
}

Scene Resolve(engine::Engine& engine, const engine::CanvasLayout& layout, const kits::TouchDriver* touch) {
    Scene out;
    auto* gm = dynamic_cast<game::GameMngr*>(engine.FindComponentByType("GameMngr"));
    const engine::GameObject* drive = gm != nullptr ? gm->CanvesDrive.Get() : nullptr;
    if (drive == nullptr || !drive->activeInHierarchy()) return out;
    auto* manager = dynamic_cast<kits::VehicleSceneManager*>(engine.FindComponentByType("VehicleSceneManager"));
    const kits::VehicleController* vehicle = manager != nullptr ? manager->activePlayerVehicle.Get() : nullptr;
    if (vehicle == nullptr || !vehicle->gameObject().activeInHierarchy()) return out;
    // Under a modal panel's veil (pause, result) the driving read-outs give way to its buttons.
    for (const engine::UiElement& e : layout.elements())
        if (e.scrim) return out;
    // The same places the canvas layout kept clear (DrivingControlsArea).
    const auto* settings =
        dynamic_cast<const kits::VehicleSettings*>(engine.FindComponentByType(kits::VehicleSettings::kTypeName));
    const kits::MobileController mode =
        touch != nullptr ? touch->mode() : settings != nullptr ? settings->mobileController : kits::MobileController::TouchScreen;
    out.vehicle = vehicle;
    out.mode = mode;
    out.hud = kits::DrivingLayout::For(layout.canvasSize(), mode, settings != nullptr && settings->leftHanded);
    FitTurnSign(layout, out.hud);
    const auto* area = drive->GetComponent<kits::DrivingControlsArea>();
    // They give way to a message card, and to control rows that need their room.
    out.readouts = (area == nullptr || area->ReadoutsShown()) && !layout.yielded();
    return out;
}

engine::UiRect ToWindow(const engine::CanvasLayout& layout, const engine::UiRect& r) {
    const float s = layout.scale();
    const engine::UiInsets& safe = layout.safeInsets();
    const glm::vec2 canvas = layout.canvasSize();
    return engine::UiRect{safe.left + r.x * s, safe.top + (canvas.y - r.y - r.h) * s, r.w * s, r.h * s};
}

/// Whether no button, label or picture of the layout lies on `r` (panels that span the screen aside).
bool Clear(const engine::CanvasLayout& layout, const engine::UiRect& r, glm::ivec2 viewport) {
    const float screen = static_cast<float>(viewport.x) * static_cast<float>(viewport.y);
    for (const engine::UiElement& e : layout.elements()) {
        if (e.rect.w * e.rect.h > 0.25f * screen) continue;
        if (e.rect.x < r.x + r.w && r.x < e.rect.x + e.rect.w && e.rect.y < r.y + r.h && r.y < e.rect.y + e.rect.h)
            return false;
    }
    return true;
}

/// The union of two rectangles.
engine::UiRect Around(const engine::UiRect& a, const engine::UiRect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

/// What the showing hint card names, in canvas units of `scene`'s layout.
std::optional<engine::UiRect> HintOn(engine::Engine& engine, const Scene& scene) {
    const auto* hints = dynamic_cast<const game::TutorialHints*>(engine.FindComponentByType(game::TutorialHints::kTypeName));
    if (scene.vehicle == nullptr || hints == nullptr) return std::nullopt;
    const engine::GameObject* card = hints->card.Get();
    if (card == nullptr || !card->activeInHierarchy()) return std::nullopt;
    const kits::DrivingLayout& hud = scene.hud;
    using Step = game::TutorialHints::Step;
    switch (hints->step()) {
        case Step::Gas:
            return hud.rect(TouchControl::Gas);
        case Step::Brake:
            return hud.rect(TouchControl::Brake);
        case Step::Steer:
            switch (scene.mode) {
                case kits::MobileController::SteeringWheel:
                    return hud.rect(TouchControl::Wheel);
                case kits::MobileController::TouchScreen:
                    return Around(hud.rect(TouchControl::Left), hud.rect(TouchControl::Right));
                case kits::MobileController::Gyro:
                    return Around(hud.rect(TouchControl::Recenter), hud.tiltGauge);
            }
            return std::nullopt;
        case Step::Map:
            // Where the map gave way to the control rows, its tap lands on the turn sign.
            if (scene.readouts && hud.minimap.w > 0 && hud.minimap.h > 0) return hud.minimap;
            if (hud.turnSign.w > 0) return hud.turnSign;
            return std::nullopt;
        case Step::Route:
        case Step::Done:
            break;
    }
    return std::nullopt;
}

/// A ring that swells and fades once a second round `r` (window pixels), over everything of the HUD.
void HintRing(engine::UiPainter& p, const engine::UiRect& r, double seconds, float scale) {
    const float phase = static_cast<float>(seconds - std::floor(seconds));
    const float grow = (6 + 14 * phase) * scale;
    const float radius = std::min(r.w, r.h) * 0.22f + grow;
    const glm::vec4 gold{1.0f, 0.82f, 0.2f, 0.95f - 0.6f * phase};
    p.RoundRect({r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow}, radius, gold, std::max(2.5f, 5 * scale));
}

kits::FullMap* FullMapOf(engine::Engine& engine) {
    auto* map = dynamic_cast<kits::FullMap*>(engine.FindComponentByType(kits::FullMap::kTypeName));
    return map != nullptr && map->isActiveAndEnabled() ? map : nullptr;
}

}  // namespace

std::optional<engine::UiRect> DrivingHud::MinimapRect(engine::Engine& engine, const engine::CanvasLayout& layout,
                                                      const kits::TouchDriver* controls) {
    const Scene scene = Resolve(engine, layout, controls);
    if (scene.vehicle == nullptr || !scene.readouts || scene.hud.minimap.w <= 0 || scene.hud.minimap.h <= 0)
        return std::nullopt;
    return ToWindow(layout, scene.hud.minimap);
}

std::optional<engine::UiRect> DrivingHud::HintTarget(engine::Engine& engine, const engine::CanvasLayout& layout,
                                                     const kits::TouchDriver* controls) {
    const Scene scene = Resolve(engine, layout, controls);
    const std::optional<engine::UiRect> on = HintOn(engine, scene);
    if (!on) return std::nullopt;
    return ToWindow(layout, *on);
}

std::optional<engine::UiRect> DrivingHud::TurnSignRect(engine::Engine& engine, const engine::CanvasLayout& layout,
                                                       const kits::TouchDriver* controls, glm::ivec2 viewport) {
    const Scene scene = Resolve(engine, layout, controls);
    if (scene.vehicle == nullptr || scene.hud.turnSign.w <= 0) return std::nullopt;
    const engine::UiRect sign = ToWindow(layout, scene.hud.turnSign);
    if (scene.hud.turnSignYields && !scene.readouts && !Clear(layout, sign, viewport)) return std::nullopt;
    return sign;
}

bool DrivingHud::Tap(engine::Engine& engine, const engine::CanvasLayout& layout, const kits::TouchDriver* controls,
                     glm::vec2 pixel) {
    kits::FullMap* map = FullMapOf(engine);
    if (map == nullptr) return false;
    if (map->shown()) {
        map->Close();
        return true;
    }
    const std::optional<engine::UiRect> r = MinimapRect(engine, layout, controls);
    bool onSign = false;
    // Where the map gave way, the turn sign (when it shows) opens the full map as well.
    if (!r) {
        const Scene scene = Resolve(engine, layout, controls);
        if (scene.vehicle != nullptr) {
            const engine::UiRect sign = ToWindow(layout, scene.hud.turnSign);
            const glm::ivec2 window{static_cast<int>(layout.canvasSize().x * layout.scale() + layout.safeInsets().left +
                                                     layout.safeInsets().right),
                                    static_cast<int>(layout.canvasSize().y * layout.scale() + layout.safeInsets().top +
                                                     layout.safeInsets().bottom)};
            onSign = sign.Contains(pixel) && Clear(layout, sign, window);
        }
    }
    if (!onSign && (!r || !r->Contains(pixel))) return false;
    map->Open();
    return true;
}

void DrivingHud::Draw(engine::Engine& engine, const engine::CanvasLayout& layout, engine::UiPainter& p,
                      const kits::TouchDriver* touch, glm::ivec2 viewport) {
    const Scene scene = Resolve(engine, layout, touch);
    if (scene.vehicle == nullptr) return;
    const kits::VehicleController* vehicle = scene.vehicle;
    const kits::DrivingLayout& hud = scene.hud;
    const float s = layout.scale();
    auto toWindow = [&](const engine::UiRect& r) { return ToWindow(layout, r); };
    p.Begin();
    if (const kits::FullMap* map = FullMapOf(engine); map != nullptr && map->shown()) {
        // Over the whole screen, the map itself inside the safe area and below a banner's strip.
        p.RoundRect({0, 0, static_cast<float>(viewport.x), static_cast<float>(viewport.y)}, 0, glm::vec4(0, 0, 0, 0.8f));
        const engine::UiInsets& safe = layout.safeInsets();
        const engine::UiInsets& ads = layout.reserved();
        const float top = safe.top + ads.top * s, bottom = safe.bottom + ads.bottom * s;
        FullMapView(p, engine, *vehicle,
                    {safe.left, top, static_cast<float>(viewport.x) - safe.left - safe.right,
                     static_cast<float>(viewport.y) - top - bottom},
                    s, TextFloor(layout));
        p.End(viewport);
        return;
    }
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
        Pad(p, *touch, TouchControl::Brake, "pedal_brake", "BRAKE", s, viewport, true, TextFloor(layout));
        Pad(p, *touch, TouchControl::Gas, "pedal_gas", "GAS", s, viewport, true, TextFloor(layout));
    }
    // Upright the signs make way with the read-outs, yet still show where the rows left their
    // place free.
    const bool signs = !hud.turnSignYields || scene.readouts;
    if (const engine::UiRect gear = toWindow(hud.gear); signs || Clear(layout, gear, viewport)) GearSign(p, *vehicle, gear, s);
    if (const engine::UiRect sign = toWindow(hud.turnSign); sign.w > 0 && (signs || Clear(layout, sign, viewport)))
        TurnSign(p, *vehicle, sign, s, TextFloor(layout));
    if (scene.readouts) {
        if (hud.minimap.w > 0 && hud.minimap.h > 0) Minimap(p, engine, *vehicle, toWindow(hud.minimap), s);
        const engine::UiRect dial = toWindow(hud.speedometer);
        if (dial.w > 0) Speedometer(p, dial.center(), dial.w * 0.5f, vehicle->speed, s, TextFloor(layout));
    }
    if (const std::optional<engine::UiRect> hint = HintOn(engine, scene))
        HintRing(p, toWindow(*hint), engine.time().time(), s);
    p.End(viewport);
}

}  // namespace app
