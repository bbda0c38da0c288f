#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

namespace kits {

/// A map's road network: points (nodes) joined by two-way roads (edges), straight seen from above. A
/// node's y is the road's height there; between two nodes of different heights the road climbs in an
/// S (level at both ends, steepest half-way, 1.5 times the mean grade), so roads meet level at every
/// node and a hill's crest and foot are round. It answers the shortest route between two places over
/// the roads, entering the network at the road point nearest (seen from above) to the start and
/// leaving it at the one nearest to the goal. Immutable once built and shared by the
/// path lines of a scene; safe to read from several threads, built on one.
class RoadGraph {
public:
    using NodeId = std::size_t;
    struct Edge {
        NodeId a;
        NodeId b;
        /// Seen from above.
        float length;
        /// A deck on piers over the ground (drawn with rails, no bank under it).
        bool bridge = false;
    };
    /// The nearest point of the network to some place.
    struct RoadPoint {
        glm::vec3 point{0.0f};
        std::size_t edge = 0;
        /// Position along the edge from `a` (0) to `b` (1).
        float t = 0.0f;
        /// Seen from above.
        float distance = 0.0f;
    };

    NodeId AddNode(const glm::vec3& position);
    /// Joins two nodes with a road (a bridge's deck when `bridge`); false (and nothing added) for an
    /// unknown node or a road to itself.
    bool AddRoad(NodeId a, NodeId b, bool bridge = false);

    /// The road's height `t` of the way along `edge` from its `a` (0) to its `b` (1).
    float HeightAt(std::size_t edge, float t) const;
    /// The steepest grade of `edge` (rise over run, at its middle).
    float SteepestGrade(std::size_t edge) const;
    /// True when the edge leaves the ground: one of its ends is above height 0, or it is a bridge.
    bool Raised(std::size_t edge) const;

    std::size_t nodeCount() const { return m_nodes.size(); }
    const glm::vec3& node(NodeId id) const { return m_nodes[id]; }
    const std::vector<Edge>& edges() const { return m_edges; }

    /// How many roads meet at a node within `tolerance` metres of `place` (3 or more: a junction); 0
    /// when no node is there.
    std::size_t RoadsMeetingAt(const glm::vec3& place, float tolerance = 0.5f) const;
    /// The point of the roads nearest to `place`, or none (edge index = edges().size()) without roads.
    RoadPoint Nearest(const glm::vec3& place) const;
    /// Distance from `place` to the nearest road; infinite without roads.
    float DistanceToRoad(const glm::vec3& place) const;
    /// The shortest route over the roads as a polyline: `from`, the road point nearest to it, the
    /// junctions on the way (with points every few metres along a road that climbs, so the line
    /// follows its surface), the road point nearest to `to`, then `to`. Points closer than 0.5 m to
    /// the previous one are left out. Without roads, or when the goal cannot be reached, the straight
    /// line {from, to}.
    std::vector<glm::vec3> Route(const glm::vec3& from, const glm::vec3& to) const;

    /// Working memory of a route search, kept by a caller that searches often so that a search
    /// allocates nothing once the buffers have grown to the map's size. One per searching thread.
    struct Scratch {
        std::vector<float> cost;
        std::vector<std::size_t> previous;
        std::vector<char> done;
        std::vector<std::pair<float, std::size_t>> open;  // a binary heap, smallest estimate on top
        std::vector<std::size_t> junctions;
    };
    /// The same route as above, written into `out` (cleared first) with `scratch` as working memory.
    void Route(const glm::vec3& from, const glm::vec3& to, Scratch& scratch, std::vector<glm::vec3>& out) const;

private:
    /// Points every few metres strictly between `t0` and `t1` along `edge`, when it climbs.
    void AppendClimb(std::vector<glm::vec3>& line, std::size_t edge, float t0, float t1) const;
    /// The shortest road joining two nodes, or edges().size().
    std::size_t RoadBetween(NodeId from, NodeId to) const;

    std::vector<glm::vec3> m_nodes;
    std::vector<Edge> m_edges;
    std::vector<std::vector<std::size_t>> m_roadsAt;  // edge indices per node
};

}  // namespace kits
