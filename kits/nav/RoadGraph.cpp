/*
 * Stores roads as edges that run straight in plan between nodes, and finds polyline routes along
 * them. Route projects both ends onto their nearest roads, runs A* over the junctions between,
 * then writes the points out, with AppendClimb filling in the slopes. Distances and costs are
 * measured in plan (x, z); height only shapes the points. Nodes and edges are named by index, and
 * an index equal to the container's size means none.
 */
#include "kits/nav/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace kits {

namespace {
constexpr float kSamePoint = 0.5f;
/// Spacing of the points a route gets along a road that climbs.
constexpr float kClimbStep = 6.0f;

float PlanDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Drops a point closer than kSamePoint to the last one, height included. A route may therefore end
// just short of the place asked for, or hold a single point when both ends coincide.
void Append(std::vector<glm::vec3>& line, const glm::vec3& p) {
    if (line.empty() || glm::distance(line.back(), p) >= kSamePoint) line.push_back(p);
}
}  // namespace

RoadGraph::NodeId RoadGraph::AddNode(const glm::vec3& position) {
    m_nodes.push_back(position);
    // Keeps m_roadsAt in step with m_nodes, as both are indexed by NodeId.
    m_roadsAt.emplace_back();
    return m_nodes.size() - 1;
}

std::size_t RoadGraph::RoadsMeetingAt(const glm::vec3& place, float tolerance) const {
    for (NodeId n = 0; n < m_nodes.size(); ++n) {
        const float dx = m_nodes[n].x - place.x, dz = m_nodes[n].z - place.z;
        // Takes the first node added within the tolerance, which need not be the nearest.
        if (dx * dx + dz * dz <= tolerance * tolerance) return m_roadsAt[n].size();
    }
    return 0;
}

bool RoadGraph::AddRoad(NodeId a, NodeId b, bool bridge) {
    // Unknown nodes and a road from a node to itself are refused; a second road between the same
    // pair is accepted.
    if (a >= m_nodes.size() || b >= m_nodes.size() || a == b) return false;
    m_edges.push_back(Edge{a, b, PlanDistance(m_nodes[a], m_nodes[b]), bridge});
    m_roadsAt[a].push_back(m_edges.size() - 1);
    m_roadsAt[b].push_back(m_edges.size() - 1);
    return true;
}

float RoadGraph::HeightAt(std::size_t edge, float t) const {
    const Edge& e = m_edges[edge];
    const float ha = m_nodes[e.a].y, hb = m_nodes[e.b].y;
    if (ha == hb) return ha;
    t = std::clamp(t, 0.0f, 1.0f);
    // Smoothstep, level at both ends so roads join without a kink. From height 0 to 8, a quarter
    // of the way along gives 8 * 0.156 = 1.25.
    return ha + (hb - ha) * t * t * (3.0f - 2.0f * t);
}

float RoadGraph::SteepestGrade(std::size_t edge) const {
    const Edge& e = m_edges[edge];
    const float rise = std::abs(m_nodes[e.b].y - m_nodes[e.a].y);
    if (rise == 0.0f) return 0.0f;
    // The smoothstep's slope peaks halfway at 1.5 times the average: a rise of 6 over 90 gives
    // 0.1. Ends directly above one another count as infinitely steep.
    return e.length > 0.0f ? 1.5f * rise / e.length : std::numeric_limits<float>::infinity();
}

bool RoadGraph::Raised(std::size_t edge) const {
    const Edge& e = m_edges[edge];
    return e.bridge || m_nodes[e.a].y != 0.0f || m_nodes[e.b].y != 0.0f;
}

std::size_t RoadGraph::RoadBetween(NodeId from, NodeId to) const {
    std::size_t best = m_edges.size();
    for (std::size_t e : m_roadsAt[from]) {
        const Edge& edge = m_edges[e];
        // Picks the shortest of parallel roads, the same one whose length the route search
        // counted; the result is m_edges.size() when none joins the two.
        if ((edge.a == to || edge.b == to) && (best == m_edges.size() || edge.length < m_edges[best].length)) best = e;
    }
    return best;
}

// Projects the place onto every road in plan and keeps the closest. Its height is ignored, so
// where a bridge crosses above another road the one added first wins a tie. With no roads the edge
// is m_edges.size() and the distance infinite.
RoadGraph::RoadPoint RoadGraph::Nearest(const glm::vec3& place) const {
    RoadPoint best;
    best.edge = m_edges.size();
    best.distance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        const glm::vec3& a = m_nodes[m_edges[i].a];
        const glm::vec3& b = m_nodes[m_edges[i].b];
        const float abx = b.x - a.x, abz = b.z - a.z;
        const float len2 = abx * abx + abz * abz;
        const float t = len2 > 0.0f ? std::clamp(((place.x - a.x) * abx + (place.z - a.z) * abz) / len2, 0.0f, 1.0f)
                                    : 0.0f;
        const glm::vec3 p{a.x + abx * t, 0.0f, a.z + abz * t};
        const float d = PlanDistance(place, p);
        if (d < best.distance) best = RoadPoint{glm::vec3(p.x, HeightAt(i, t), p.z), i, t, d};
    }
    return best;
}

// Adds only the points strictly between t0 and t1; the caller appends the ends. t0 may exceed t1
// when the road is driven from b to a.
void RoadGraph::AppendClimb(std::vector<glm::vec3>& line, std::size_t edge, float t0, float t1) const {
    const Edge& e = m_edges[edge];
    if (Raised(edge) && m_nodes[e.a].y != m_nodes[e.b].y) {
        // A 60 long road from t 0 to 0.5 gives 30 / 6 = 5 steps, so points at 0.1, 0.2, 0.3 and
        // 0.4. A stretch under 12 gets none.
        const int steps = static_cast<int>(std::abs(t1 - t0) * e.length / kClimbStep);
        const glm::vec3& a = m_nodes[e.a];
        const glm::vec3& b = m_nodes[e.b];
        for (int k = 1; k < steps; ++k) {
            const float t = t0 + (t1 - t0) * static_cast<float>(k) / static_cast<float>(steps);
            Append(line, glm::vec3(a.x + (b.x - a.x) * t, HeightAt(edge, t), a.z + (b.z - a.z) * t));
        }
    }
}

float RoadGraph::DistanceToRoad(const glm::vec3& place) const {
    return Nearest(place).distance;
}

std::vector<glm::vec3> RoadGraph::Route(const glm::vec3& from, const glm::vec3& to) const {
    Scratch scratch;
    std::vector<glm::vec3> line;
    Route(from, to, scratch, line);
    return line;
}

void RoadGraph::Route(const glm::vec3& from, const glm::vec3& to, Scratch& scratch,
                      std::vector<glm::vec3>& line) const {
    // Cleared before the ends are read, so from and to must not refer to elements of line.
    line.clear();
    const RoadPoint start = Nearest(from);
    const RoadPoint goal = Nearest(to);
    if (start.edge >= m_edges.size() || goal.edge >= m_edges.size()) {
        line.push_back(from);
        line.push_back(to);
        return;
    }

    Append(line, from);
    Append(line, start.point);
    if (start.edge == goal.edge) {
        // Both on one road: along it, no junction in between.
        AppendClimb(line, start.edge, start.t, goal.t);
        Append(line, goal.point);
        Append(line, to);
        return;
    }

    // A* over the junctions, with the entry point feeding the two ends of its road and the exit
    // point reached from the two ends of the goal's road.
    const std::size_t n = m_nodes.size();
    const float inf = std::numeric_limits<float>::infinity();
    auto& cost = scratch.cost;
    auto& previous = scratch.previous;
    auto& done = scratch.done;
    auto& open = scratch.open;
    cost.assign(n, inf);
    // n, one past the last node, marks a node with no predecessor and ends the walk back.
    previous.assign(n, n);
    done.assign(n, 0);
    open.clear();
    using Item = std::pair<float, std::size_t>;  // estimated total, node
    const auto push = [&open](Item item) {
        open.push_back(item);
        std::push_heap(open.begin(), open.end(), std::greater<>{});
    };
    // Roads are straight in plan, so this distance never exceeds the real remainder, which is what
    // lets the search stop early and treat a settled node's cost as final.
    auto heuristic = [&](std::size_t v) { return PlanDistance(m_nodes[v], goal.point); };
    const Edge& se = m_edges[start.edge];
    // On a road 100 long entered at t 0.3, a starts at cost 30 and b at 70.
    for (auto [v, d] :
         {std::pair{se.a, se.length * start.t}, std::pair{se.b, se.length * (1.0f - start.t)}}) {
        if (d < cost[v]) {
            cost[v] = d;
            push({d + heuristic(v), v});
        }
    }
    const Edge& ge = m_edges[goal.edge];
    const float exitFromA = ge.length * goal.t;
    const float exitFromB = ge.length * (1.0f - goal.t);
    float bestTotal = inf;
    std::size_t bestLast = n;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), std::greater<>{});
        const auto [estimate, u] = open.back();
        open.pop_back();
        // A cheaper path pushes a second entry instead of changing the first, so outdated ones
        // turn up here later.
        if (done[u]) continue;
        // Estimates come out smallest first and are lower bounds, so nothing left can beat the
        // total already found.
        if (estimate >= bestTotal) break;
        done[u] = 1;
        // The goal lies inside a road, so it is no node of its own; each end of that road offers a
        // total when it is settled.
        if (u == ge.a && cost[u] + exitFromA < bestTotal) bestTotal = cost[u] + exitFromA, bestLast = u;
        if (u == ge.b && cost[u] + exitFromB < bestTotal) bestTotal = cost[u] + exitFromB, bestLast = u;
        for (std::size_t e : m_roadsAt[u]) {
            const Edge& edge = m_edges[e];
            const std::size_t v = edge.a == u ? edge.b : edge.a;
            const float c = cost[u] + edge.length;
            if (c < cost[v]) {
                cost[v] = c;
                previous[v] = u;
                push({c + heuristic(v), v});
            }
        }
    }
    // No chain of roads links the two: the points already appended are discarded for a straight
    // line.
    if (bestLast == n) {
        line.clear();
        line.push_back(from);
        line.push_back(to);
        return;
    }
    auto& junctions = scratch.junctions;
    junctions.clear();
    // Runs from the last junction back to the first, hence the reverse iteration below.
    for (std::size_t v = bestLast; v != n; v = previous[v]) junctions.push_back(v);
    // Along the start's road to the first junction, junction to junction, then along the goal's road.
    const std::size_t first = junctions.back();
    // The first junction is one of the two seeded ends, so it sits at t 0 or 1 of the start's
    // road.
    AppendClimb(line, start.edge, start.t, first == se.a ? 0.0f : 1.0f);
    for (auto it = junctions.rbegin(); it != junctions.rend(); ++it) {
        if (it != junctions.rbegin()) {
            // On a reverse iterator, it - 1 is the junction driven through just before this one.
            const std::size_t from = *(it - 1), to = *it;
            const std::size_t road = RoadBetween(from, to);
            if (road < m_edges.size())
                AppendClimb(line, road, m_edges[road].a == from ? 0.0f : 1.0f, m_edges[road].a == from ? 1.0f : 0.0f);
        }
        Append(line, m_nodes[*it]);
    }
    AppendClimb(line, goal.edge, bestLast == ge.a ? 0.0f : 1.0f, goal.t);
    Append(line, goal.point);
    Append(line, to);
}

}  // namespace kits
