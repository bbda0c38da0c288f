#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace kits {

class RoadGraph;

/// What the driver is told about the route ahead: the next junction on it, which way the route
/// leaves it and how far along the route it lies; or to turn round, when the route starts off
/// behind the truck (the goal is behind, or a wrong turn was taken and the route found again runs
/// back); or, with no junction left, how far the goal is. Plain values; any thread.
struct TurnAdvice {
    enum class Kind { None, Left, Right, Straight, TurnRound, Arrive };
    Kind kind = Kind::None;
    /// Metres along the route to the junction (or to the goal).
    float metres = 0.0f;

    /// Reads `route` (a path line's points: the truck's place first, then the road, the junctions,
    /// the goal) for a truck heading as `forward`; `roads` tells junctions (three or more roads)
    /// from bends. None for a route of fewer than two points.
    static TurnAdvice For(const std::vector<glm::vec3>& route, const glm::vec3& forward, const RoadGraph* roads);

    /// The turn's words for the sign ("Turn left", "Turn round", ...); empty for None.
    const char* Words() const;
};

}  // namespace kits
