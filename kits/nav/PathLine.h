#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace kits {

/// The navigation line drawn from its vehicle to a destination. The game sets the destination; the
/// drawer keeps the route as a polyline (`points`, from the vehicle to the destination), refreshed as
/// the vehicle moves, which the window build draws and the autopilot follows.
class PathLine : public engine::Component {
public:
    std::string_view TypeName() const override { return "PathLine"; }
    engine::Handle<engine::GameObject> destination;
    /// Seconds between route refreshes while the vehicle moves.
    float refreshInterval = 0.25f;

    void SetDestination(engine::GameObject& point);
    void ClearDestination();
    const std::vector<glm::vec3>& points() const { return m_points; }
    /// Recomputes the route now.
    void Refresh();

    void Update() override;

private:
    std::vector<glm::vec3> m_points;
    double m_sinceRefresh = 0;
};

}  // namespace kits
