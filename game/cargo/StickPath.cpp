/*
 * Drives a character along a closed loop by feeding its joystick instead of moving it directly.
 * Each frame Update either steers towards the current waypoint or, inside the reach radius,
 * releases the stick and counts the pause before moving on.
 */
#include "game/cargo/StickPath.h"

#include <glm/geometric.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "game/cargo/CharacterLocomotion.h"

namespace game {

void StickPath::Bind(engine::BindingRegistry& r) {
    r.Type<StickPath>()
        .Field("stick", &StickPath::stick)
        .Field("locomotion", &StickPath::locomotion)
        .Field("pause", &StickPath::pause)
        .Getter<StickPath>("next", [](StickPath& p) { return static_cast<int64_t>(p.next()); });
}

void StickPath::Update() {
    kits::Joystick* hand = stick.Get();
    CharacterLocomotion* walker = locomotion.Get();
    if (hand == nullptr || walker == nullptr || waypoints.empty()) return;
    // The list is public and may have shrunk since the last frame, so a stale index restarts the
    // loop.
    if (m_next < 0 || m_next >= static_cast<int>(waypoints.size())) m_next = 0;
    const glm::vec3 at = walker->gameObject().position();
    glm::vec3 to = waypoints[static_cast<size_t>(m_next)] - at;
    to.y = 0;
    if (glm::length(to) <= reachRadius) {
        hand->Release();
        m_waited += time().deltaTime();
        if (m_waited >= pause) {
            m_waited = 0;
            // With three points, index 2 goes to (2 + 1) % 3 = 0, closing the loop.
            m_next = (m_next + 1) % static_cast<int>(waypoints.size());
        }
        return;
    }
    const glm::vec3 d = glm::normalize(to);
    hand->SetAxes(glm::dot(d, walker->right), glm::dot(d, walker->fwd));
}

}  // namespace game
