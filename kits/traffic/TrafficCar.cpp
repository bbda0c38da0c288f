/*
 * Moves a car round a closed loop of waypoints by spending a distance budget, speed times frame
 * time, in each update. Before it moves, the active player vehicle is tested against the space in
 * front of the car, and a hit skips the whole frame with no budget saved up.
 */
#include "kits/traffic/TrafficCar.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace kits {

bool TrafficCar::PlayerAhead() {
    VehicleSceneManager* kit = m_kit.Get();
    if (kit == nullptr) m_kit = kit = &VehicleSceneManager::Of(engine());
    const VehicleController* player = kit->activePlayerVehicle.Get();
    if (player == nullptr || !player->gameObject().activeInHierarchy()) return false;
    const engine::GameObject& car = gameObject();
    const glm::vec3 offset = player->gameObject().position() - car.position();
    const glm::vec3 forward = car.forward();
    const float along = glm::dot(offset, forward);
    const float across = glm::length(offset - forward * along);
    // The sideways distance counts height too, so the space is a cylinder along the car's forward
    // axis. With the defaults, a player 10 m ahead and 2 m aside stops the car; one 4 m aside does
    // not.
    return along > 0.0f && along < stopDistance && across < laneHalfWidth;
}

void TrafficCar::Update() {
    // With a single point the loop below would keep arriving at it without using up the budget.
    if (waypoints.size() < 2) return;
    // Traffic waits behind the player's truck rather than driving through it.
    if (PlayerAhead()) return;
    float budget = static_cast<float>(speed * time().deltaTime());
    engine::GameObject& car = gameObject();
    while (budget > 0.0f) {
        const glm::vec3 here = car.position();
        const glm::vec3 to = waypoints[m_next] - here;
        const float distance = glm::length(to);
        if (distance <= budget) {
            car.SetPosition(waypoints[m_next]);
            m_next = (m_next + 1) % waypoints.size();
            // What is left carries on towards the next point: with 0.5 m to spend and a waypoint
            // 0.2 m away, 0.3 m remains.
            budget -= distance;
            if (distance < 1e-4f && budget == 0.0f) break;
            continue;
        }
        const glm::vec3 dir = to / distance;
        car.SetPosition(here + dir * budget);
        // Yaw only, so the car stays level on a slope; +z is 0 degrees and +x is 90.
        car.SetRotation(engine::EulerDegrees(0.0f, glm::degrees(std::atan2(dir.x, dir.z)), 0.0f));
        budget = 0.0f;
    }
}

void TrafficCar::Bind(engine::BindingRegistry& r) {
    r.Type<TrafficCar>().Field("speed", &TrafficCar::speed);
}

}  // namespace kits
