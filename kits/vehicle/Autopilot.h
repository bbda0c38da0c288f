#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Engine;
}

namespace kits {

class PathLine;
class VehicleController;
class VehicleSceneManager;

/// A driver for headless runs: steers the kit's active player vehicle along the polyline of the path
/// line on it (kits::PathLine, from the vehicle to its destination) with pure-pursuit steering, holds
/// a target speed that drops for sharp bends and for the approach, brakes in time to stop at the
/// destination, and backs off a few metres when it is stuck against something. It writes the
/// vehicle's input only while the vehicle's `canControl` is set, as a player's hands would. Call
/// Update once per frame before Engine::RunFrame. Main thread; holds no references across frames
/// except, by handle, the vehicle kit and the path line it last drove by, which it looks up again
/// when the vehicle changes, components have been made, or the line has gone or been hidden.
class Autopilot {
public:
    enum class State {
        NoVehicle,  // no active player vehicle (logged once)
        NoRoute,    // the vehicle has no path line, or it has no destination
        NoControl,  // the vehicle is not under player control: nothing to do
        Driving,
        Recovering,  // reversing out of a stuck spot
        Arrived,     // within `arriveRadius` of the destination, braking to a stand
    };

    explicit Autopilot(engine::Engine& engine) : m_engine(engine) {}

    /// Drives the active player vehicle along its path line for one frame of `dt` seconds.
    State Update(double dt);
    /// Drives `vehicle` along `route` (first point near the vehicle, last the destination).
    State SteerAlong(VehicleController& vehicle, const std::vector<glm::vec3>& route, double dt);

    /// Metres of route left, as of the last update.
    float distanceToGo() const { return m_distanceToGo; }
    State state() const { return m_state; }

    // Tuning: a careful heavy-truck driver.
    float cruiseSpeed = 60.0f;      // km/h on a straight
    float lateralAccel = 1.8f;      // m/s² the driver takes in a bend
    float comfortableBrake = 2.2f;  // m/s² planned when slowing for bends and the stop
    float arriveRadius = 2.5f;      // metres
    float minLookahead = 7.0f;      // metres
    float maxLookahead = 18.0f;

private:
    State Recover(VehicleController& vehicle, double dt);
    PathLine* LineOf(VehicleController& vehicle);

    engine::Engine& m_engine;
    State m_state = State::NoVehicle;
    float m_distanceToGo = 0;
    float m_lastSteer = 0;
    double m_stuckFor = 0;
    double m_recoverFor = 0;
    glm::vec3 m_recoverFrom{0.0f};
    bool m_reportedNoVehicle = false;
    engine::Handle<VehicleSceneManager> m_kit;
    engine::Handle<VehicleController> m_lineVehicle;
    engine::Handle<PathLine> m_line;
    uint64_t m_lineLookedAt = UINT64_MAX;
};

}  // namespace kits
