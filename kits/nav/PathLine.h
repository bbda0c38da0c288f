#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kits/nav/RoadGraph.h"

namespace kits {

/// The navigation line drawn from its vehicle to a destination. The game sets the destination; the
/// drawer keeps the route as a polyline (`points`, from the vehicle to the destination), refreshed as
/// the vehicle moves, which the window build draws and the autopilot follows. With a `roadGraph` (the
/// map's roads, handed over by the scene data) the route follows the roads; without one it is the
/// straight line.
class PathLine : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PathLine";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);
    engine::Handle<engine::GameObject> destination;
    /// Seconds between route refreshes while the vehicle moves.
    float refreshInterval = 0.25f;
    /// The map's roads, shared by every path line of the scene; none: a straight line.
    std::shared_ptr<const RoadGraph> roadGraph;

    void SetDestination(engine::GameObject& point);
    void ClearDestination();
    const std::vector<glm::vec3>& points() const { return m_points; }
    /// Recomputes the route now.
    void Refresh();

    void Update() override;

private:
    std::vector<glm::vec3> m_points;
    RoadGraph::Scratch m_scratch;  // the route search's buffers, kept so a refresh allocates nothing
    double m_sinceRefresh = 0;
};

}  // namespace kits
