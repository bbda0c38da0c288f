/*
 * Turns a route polyline into steering, throttle and brake for one vehicle, a frame at a time.
 * Update finds the vehicle and its line and passes the points to SteerAlong, which projects the
 * vehicle onto the route, aims at a point further along and drives to the lowest of several speed
 * limits. Positions are compared with y dropped. The state carries over between calls: a stuck
 * timer sets Recovering, and SteerAlong then defers to Recover until that returns to Driving.
 */
#include "kits/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace kits {

namespace {

constexpr float kPi = 3.14159265f;

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

/// Where along `route` (metres from its start) the point closest to `p` lies, and its distance.
struct Closest {
    float along = 0;
    float offset = 0;
};

// Projects `p` onto each segment, clamped to its ends, and keeps the first of equal distances. On
// a route (0,0), (10,0), (10,10) in x and z, the point (12,4) gives along 14 and offset 2. An
// empty route leaves the offset at 1e30.
Closest ClosestOnRoute(const std::vector<glm::vec3>& route, glm::vec3 p) {
    Closest best{0, 1e30f};
    float walked = 0;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const glm::vec3 a = Flat(route[i]), b = Flat(route[i + 1]);
        const glm::vec3 ab = b - a;
        const float len = glm::length(ab);
        const float t = len > 1e-4f ? std::clamp(glm::dot(Flat(p) - a, ab) / (len * len), 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(Flat(p) - (a + ab * t));
        if (d < best.offset) best = {walked + t * len, d};
        walked += len;
    }
    if (route.size() == 1) best = {0, glm::length(Flat(p) - Flat(route[0]))};
    return best;
}

float RouteLength(const std::vector<glm::vec3>& route) {
    float total = 0;
    for (size_t i = 0; i + 1 < route.size(); ++i) total += glm::length(Flat(route[i + 1]) - Flat(route[i]));
    return total;
}

// Uses up `along` segment by segment; past the end it gives the last point. The route must not be
// empty.
glm::vec3 PointAt(const std::vector<glm::vec3>& route, float along) {
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const glm::vec3 a = Flat(route[i]), b = Flat(route[i + 1]);
        const float len = glm::length(b - a);
        if (along <= len && len > 1e-4f) return a + (b - a) * (along / len);
        along -= len;
    }
    return Flat(route.back());
}

}  // namespace

PathLine* Autopilot::LineOf(VehicleController& vehicle) {
    PathLine* line = m_line.Get();
    // Only a line that was found is reused; while there is none, the search runs on each call.
    if (line != nullptr && m_lineVehicle == &vehicle && m_lineLookedAt == m_engine.componentsMade() &&
        line->gameObject().activeInHierarchy())
        return line;
    line = vehicle.gameObject().GetComponentInChildren<PathLine>();
    m_line = line;
    m_lineVehicle = &vehicle;
    m_lineLookedAt = m_engine.componentsMade();
    return line;
}

Autopilot::State Autopilot::Update(double dt) {
    VehicleSceneManager* kit = m_kit.Get();
    if (kit == nullptr) m_kit = kit = &VehicleSceneManager::Of(m_engine);
    VehicleController* vehicle = kit->activePlayerVehicle.Get();
    if (vehicle == nullptr) {
        if (!m_reportedNoVehicle)
            m_engine.log().LogError("autopilot: there is no active player vehicle to drive");
        m_reportedNoVehicle = true;
        return m_state = State::NoVehicle;
    }
    // Cleared once a vehicle is there, so losing it later is logged again.
    m_reportedNoVehicle = false;
    PathLine* line = LineOf(*vehicle);
    if (line == nullptr || !line->destination || line->points().empty()) {
        if (vehicle->canControl) vehicle->input = VehicleInput{0, 1, 0, false};  // wait standing
        return m_state = State::NoRoute;
    }
    return SteerAlong(*vehicle, line->points(), dt);
}

Autopilot::State Autopilot::SteerAlong(VehicleController& vehicle, const std::vector<glm::vec3>& route,
                                       double dt) {
    // Tested before the recovery, so losing control also drops a recovery in progress and the
    // truck drives on normally afterwards.
    if (!vehicle.canControl) {
        m_stuckFor = 0;
        return m_state = State::NoControl;
    }
    if (route.empty()) {
        vehicle.input = VehicleInput{0, 1, 0, false};
        return m_state = State::NoRoute;
    }
    if (m_state == State::Recovering) return Recover(vehicle, dt);

    const engine::GameObject& body = vehicle.gameObject();
    const glm::vec3 pos = Flat(body.position());
    // The tiny z keeps normalize from dividing by zero when the vehicle points straight up or
    // down.
    const glm::vec3 fwd = glm::normalize(Flat(body.forward()) + glm::vec3(0, 0, 1e-6f));
    const glm::vec3 right(fwd.z, 0, -fwd.x);
    const float v = std::max(vehicle.speed / 3.6f, 0.0f);

    const Closest here = ClosestOnRoute(route, pos);
    const float total = RouteLength(route);
    const glm::vec3 end = Flat(route.back());
    // Route left from the closest point, plus the way back to the route: 40 m along a 100 m route
    // and 3 m beside it gives 63 m.
    m_distanceToGo = std::max(total - here.along, 0.0f) + std::min(here.offset, glm::length(end - pos));
    if (glm::length(end - pos) <= arriveRadius) {
        vehicle.input = VehicleInput{0, 1, 0, false};
        return m_state = State::Arrived;
    }

    // Pure pursuit: aim at a point one look-ahead further along, steer the arc through it.
    const float lookahead = std::clamp(4.0f + 0.7f * v, minLookahead, maxLookahead);
    // The look-ahead grows with speed, 11 m at 10 m/s, and the aim point stops at the route's end.
    const glm::vec3 target = PointAt(route, std::min(here.along + lookahead, total));
    const glm::vec3 toTarget = target - pos;
    const float ahead = glm::dot(toTarget, fwd);
    const float side = glm::dot(toTarget, right);
    const float dist = std::max(glm::length(toTarget), 1.0f);
    float steer = 0;
    // The sine used below is close to zero for a point straight behind, which would leave the
    // wheels nearly straight.
    if (ahead < 0 && std::fabs(side) < dist * 0.3f) {
        steer = 1.0f;  // straight behind: turn round on full lock
    } else {
        const float alpha = std::atan2(side, ahead);
        // The wheel angle whose arc passes through the target. With a 4 m wheelbase and a target
        // 10 m off at 30 degrees, atan(0.4) is about 22 degrees, or 0.62 of a 35 degree lock.
        const float wheelAngle =
            std::atan(2.0f * vehicle.wheelBase() * std::sin(alpha) / dist) * 180.0f / kPi;
        steer = std::clamp(wheelAngle / std::max(vehicle.steerLockNow(), 1.0f), -1.0f, 1.0f);
    }

    // Speed: cruise, slow enough for each bend ahead and for the stop at the end.
    float limit = cruiseSpeed / 3.6f;
    // Braking distance plus a margin, so a bend is seen before braking for it must begin: about 88
    // m at 60 km/h.
    const float horizon = v * v / (2.0f * comfortableBrake) + 25.0f;
    float walked = 0;
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        walked += glm::length(Flat(route[i]) - Flat(route[i - 1]));
        const float distanceAhead = walked - here.along;  // to the bend at vertex i
        // A bend keeps limiting the speed until the truck is 5 m past it.
        if (distanceAhead < -5.0f) continue;              // already behind the truck
        if (distanceAhead > horizon) break;
        const glm::vec3 a = glm::normalize(Flat(route[i]) - Flat(route[i - 1]) + glm::vec3(1e-6f, 0, 0));
        const glm::vec3 b = glm::normalize(Flat(route[i + 1]) - Flat(route[i]) + glm::vec3(1e-6f, 0, 0));
        const float turn = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
        // Under about 3 degrees counts as straight, which also keeps a zero angle out of the
        // division below.
        if (turn < 0.05f) continue;
        // A right angle is taken on about a 12 m radius; gentler bends on wider ones.
        const float radius = std::clamp(12.0f * (kPi / 2.0f) / turn, 8.0f, 400.0f);
        const float bendSpeed = std::sqrt(lateralAccel * radius);
        // The speed from which comfortable braking still reaches the bend speed in time. A right
        // angle allows about 4.6 m/s; 20 m before it, sqrt(21.6 + 88) allows about 10.5 m/s.
        limit = std::min(limit, std::sqrt(bendSpeed * bendSpeed +
                                          2.0f * comfortableBrake * std::max(distanceAhead, 0.0f)));
    }
    limit = std::min(limit, std::sqrt(2.0f * comfortableBrake * std::max(m_distanceToGo - 1.0f, 0.0f)));
    // Full lock cuts the cruise speed to 40 percent, 24 km/h by default.
    limit = std::min(limit, (cruiseSpeed / 3.6f) * (1.0f - 0.6f * std::fabs(steer)));
    limit = std::max(limit, 1.5f);  // always creep on towards the end

    VehicleInput in;
    in.steer = steer;
    // Up to 0.4 m/s too fast, neither pedal is pressed, so the truck doesn't flicker between
    // throttle and brake. Being 1 m/s too slow gives half throttle; 2 m/s too fast gives 0.6
    // brake.
    const float err = limit - v;
    if (err > 0)
        in.throttle = std::clamp(err * 0.35f + 0.15f, 0.0f, 1.0f);
    else if (err < -0.4f)
        in.brake = std::clamp(-err * 0.3f, 0.0f, 1.0f);
    vehicle.input = in;
    // Recover steers opposite to this.
    m_lastSteer = steer;

    // Pushing the pedal without getting anywhere: against a wall or a kerb.
    if (in.throttle > 0.2f && std::fabs(vehicle.speed) < 1.0f && vehicle.engineRunning)
        m_stuckFor += dt;
    else
        m_stuckFor = 0;
    // The time must be unbroken, as one frame that fails the test above resets it; pulling away
    // from a stand therefore doesn't count as stuck unless it takes over 2.5 seconds.
    if (m_stuckFor > 2.5) {
        m_stuckFor = 0;
        m_recoverFor = 0;
        m_recoverFrom = pos;
        return m_state = State::Recovering;
    }
    return m_state = State::Driving;
}

// Ends after 5 m or 5 seconds, whichever comes first, so a truck that is also blocked behind
// doesn't stay here. The last frame brakes, and the next SteerAlong call steers by the route
// again.
Autopilot::State Autopilot::Recover(VehicleController& vehicle, double dt) {
    m_recoverFor += dt;
    // Back off about five metres with the wheels turned the other way, then try again.
    vehicle.input = VehicleInput{0.6f, 0, -m_lastSteer, true};
    // Straight-line distance from where the truck got stuck, not the length of the path it backed
    // along.
    const float moved = glm::length(Flat(vehicle.gameObject().position()) - m_recoverFrom);
    if (moved > 5.0f || m_recoverFor > 5.0) {
        vehicle.input = VehicleInput{0, 1, 0, false};
        return m_state = State::Driving;
    }
    return m_state = State::Recovering;
}

}  // namespace kits
