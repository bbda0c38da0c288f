#include "kits/traffic/TrafficCar.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace kits {

void TrafficCar::Update() {
    if (waypoints.size() < 2) return;
    float budget = static_cast<float>(speed * time().deltaTime());
    engine::GameObject& car = gameObject();
    while (budget > 0.0f) {
        const glm::vec3 here = car.position();
        const glm::vec3 to = waypoints[m_next] - here;
        const float distance = glm::length(to);
        if (distance <= budget) {
            car.SetPosition(waypoints[m_next]);
            m_next = (m_next + 1) % waypoints.size();
            budget -= distance;
            if (distance < 1e-4f && budget == 0.0f) break;
            continue;
        }
        const glm::vec3 dir = to / distance;
        car.SetPosition(here + dir * budget);
        car.SetRotation(engine::EulerDegrees(0.0f, glm::degrees(std::atan2(dir.x, dir.z)), 0.0f));
        budget = 0.0f;
    }
}

}  // namespace kits
