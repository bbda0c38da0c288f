#include "kits/nav/RoadGraph.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

namespace kits {

namespace {
constexpr float kSamePoint = 0.5f;

void Append(std::vector<glm::vec3>& line, const glm::vec3& p) {
    if (line.empty() || glm::distance(line.back(), p) >= kSamePoint) line.push_back(p);
}
}  // namespace

RoadGraph::NodeId RoadGraph::AddNode(const glm::vec3& position) {
    m_nodes.push_back(position);
    m_roadsAt.emplace_back();
    return m_nodes.size() - 1;
}

std::size_t RoadGraph::RoadsMeetingAt(const glm::vec3& place, float tolerance) const {
    for (NodeId n = 0; n < m_nodes.size(); ++n) {
        const float dx = m_nodes[n].x - place.x, dz = m_nodes[n].z - place.z;
        if (dx * dx + dz * dz <= tolerance * tolerance) return m_roadsAt[n].size();
    }
    return 0;
}

bool RoadGraph::AddRoad(NodeId a, NodeId b) {
    if (a >= m_nodes.size() || b >= m_nodes.size() || a == b) return false;
    m_edges.push_back(Edge{a, b, glm::distance(m_nodes[a], m_nodes[b])});
    m_roadsAt[a].push_back(m_edges.size() - 1);
    m_roadsAt[b].push_back(m_edges.size() - 1);
    return true;
}

RoadGraph::RoadPoint RoadGraph::Nearest(const glm::vec3& place) const {
    RoadPoint best;
    best.edge = m_edges.size();
    best.distance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        const glm::vec3& a = m_nodes[m_edges[i].a];
        const glm::vec3& b = m_nodes[m_edges[i].b];
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(place - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 p = a + ab * t;
        const float d = glm::distance(place, p);
        if (d < best.distance) best = RoadPoint{p, i, t, d};
    }
    return best;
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
    previous.assign(n, n);
    done.assign(n, 0);
    open.clear();
    using Item = std::pair<float, std::size_t>;  // estimated total, node
    const auto push = [&open](Item item) {
        open.push_back(item);
        std::push_heap(open.begin(), open.end(), std::greater<>{});
    };
    auto heuristic = [&](std::size_t v) { return glm::distance(m_nodes[v], goal.point); };
    const Edge& se = m_edges[start.edge];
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
        if (done[u]) continue;
        if (estimate >= bestTotal) break;
        done[u] = 1;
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
    if (bestLast == n) {
        line.clear();
        line.push_back(from);
        line.push_back(to);
        return;
    }
    auto& junctions = scratch.junctions;
    junctions.clear();
    for (std::size_t v = bestLast; v != n; v = previous[v]) junctions.push_back(v);
    for (auto it = junctions.rbegin(); it != junctions.rend(); ++it) Append(line, m_nodes[*it]);
    Append(line, goal.point);
    Append(line, to);
}

}  // namespace kits
