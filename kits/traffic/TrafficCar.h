#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace kits {

class VehicleSceneManager;

/// A traffic car that drives round its loop of waypoints at a steady speed, facing where it goes.
/// It waits while the player's truck stands in its lane within `stopDistance` ahead. Hiding its
/// container stops it; showing it again lets it drive on from where it was.
class TrafficCar : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TrafficCar";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);
    std::vector<glm::vec3> waypoints;
    float speed = 10.0f;  // m/s
    float stopDistance = 14.0f;
    float laneHalfWidth = 3.0f;

    size_t nextWaypoint() const { return m_next; }
    void Update() override;

private:
    bool PlayerAhead();
    size_t m_next = 0;
    engine::Handle<VehicleSceneManager> m_kit;  // the vehicle kit's manager, found once
};

}  // namespace kits
