/*
 * Turns a road graph into scene objects: box strips for roads on the ground, and a generated pair
 * of meshes, drawn and solid, for roads that leave it. Build lays the strips, then calls Shape,
 * which runs ShapeEdge for each raised road and ShapeNode for the raised nodes those roads touch;
 * both add triangles through Faces. Asphalt and banks go into both meshes, while deck sides,
 * rails, piers and water are only drawn. Rails also come back as boxes, which Build makes into
 * colliders. The renderer and collider find their meshes in ModelCatalog by the name NameOf makes.
 */
#include "game/scenes/RoadSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/model/ModelCatalog.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

namespace {

using kits::RoadGraph;

constexpr glm::vec4 kAsphalt{0.24f, 0.24f, 0.26f, 1.0f};
constexpr glm::vec4 kBank{0.41f, 0.61f, 0.26f, 1.0f};
constexpr glm::vec4 kConcrete{0.66f, 0.66f, 0.64f, 1.0f};
constexpr glm::vec4 kRailPaint{0.85f, 0.42f, 0.12f, 1.0f};
constexpr glm::vec4 kWater{0.22f, 0.46f, 0.68f, 1.0f};
/// Metres between the cross-sections of a raised road.
constexpr float kStep = 4.0f;
/// A road lower than this over the ground has no bank.
constexpr float kNoBank = 0.1f;
/// The deck's depth under its asphalt.
constexpr float kDeck = 0.9f;
// Thickness of a bridge's parapet in metres; the rail colliders use it as their width too, so the
// drawn wall and the solid one match.
constexpr float kParapet = 0.35f;

// Ground distance a bank covers from the road's edge to its foot. The extra metre keeps the foot
// outside the edge even at height 0, so a bank section never collapses there; at 2 m up the run is
// 2.5 * 2 + 1 = 6 m.
float BankRun(float height) {
    return RoadSurface::kBankRun * height + 1.0f;
}

/// Faces for a part: each triangle gets its face normal, turned towards `towards`.
struct Faces {
    // Held by reference: the part must outlive this Faces, which only appends to its vertices.
    engine::ModelPart& part;

    // The corners come by value because b and c may be swapped, which keeps winding and normal in
    // step; callers can pass them in either turning direction. `towards` needs no unit length, as
    // only the sign of the dot product counts.
    void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& color, const glm::vec3& towards) {
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Corners on one line or one spot have no usable normal, and dividing by a zero length
        // would put NaN into it, so the triangle is dropped.
        if (len < 1e-6f) return;
        n /= len;
        if (glm::dot(n, towards) < 0) {
            std::swap(b, c);
            n = -n;
        }
        // Each triangle brings its own three vertices and shares none, so edges between faces stay
        // hard.
        for (const glm::vec3& p : {a, b, c}) part.vertices.push_back({p, n, color});
    }
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& color,
              const glm::vec3& towards) {
        // The corners must run round the outline, as the split is along a to c. Each half works
        // out its own normal, which matters for a bank whose height changes along the road and
        // whose corners don't lie in one plane.
        Tri(a, b, c, color, towards);
        Tri(a, c, d, color, towards);
    }
    /// A box of `size` round `center`, its z along `along` (level).
    void Box(const glm::vec3& center, const glm::vec3& size, const glm::vec3& along, const glm::vec4& color) {
        const glm::vec3 z = along * (size.z * 0.5f);
        // `along` turned a quarter in the ground plane; it must be level and one unit long, or the
        // box comes out scaled or skewed.
        const glm::vec3 x = glm::vec3(along.z, 0, -along.x) * (size.x * 0.5f);
        const glm::vec3 y{0, size.y * 0.5f, 0};
        auto corner = [&](float sx, float sy, float sz) { return center + x * sx + y * sy + z * sz; };
        for (int axis = 0; axis < 3; ++axis)
            for (float s : {-1.0f, 1.0f}) {
                glm::vec3 p[4];
                for (int k = 0; k < 4; ++k) {
                    // k runs round the face as (-1,-1), (1,-1), (1,1), (-1,1), the outline order
                    // Quad needs.
                    const float u = (k == 1 || k == 2) ? 1.0f : -1.0f, v = k >= 2 ? 1.0f : -1.0f;
                    p[k] = axis == 0 ? corner(s, u, v) : axis == 1 ? corner(u, s, v) : corner(u, v, s);
                }
                const glm::vec3 out = (axis == 0 ? x : axis == 1 ? y : z) * s;
                Quad(p[0], p[1], p[2], p[3], color, out);
            }
    }
};

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

/// One raised road: asphalt, banks or deck, rails, piers and the stream, into `look` and `solid`.
void ShapeEdge(const RoadGraph& roads, std::size_t i, bool river, engine::ModelPart& look, engine::ModelPart& solid,
               std::vector<RoadSurface::Box>& rails) {
    const RoadGraph::Edge& edge = roads.edges()[i];
    const glm::vec3 a = Flat(roads.node(edge.a)), b = Flat(roads.node(edge.b));
    const float length = edge.length;
    if (length < 0.01f) return;
    // Both ends were flattened to y = 0, so this is the direction in the ground plane. It is a
    // unit vector only where edge.length is the level distance between the nodes, and `side` and
    // the boxes below rely on that.
    const glm::vec3 along = (b - a) / length;
    const glm::vec3 side{along.z, 0, -along.x};
    const float half = RoadSurface::kWidth * 0.5f;
    Faces drawn{look}, hard{solid};
    // Rounding up keeps sections no longer than kStep: a 10 m road gets ceil(2.5) = 3 sections of
    // 3.33 m.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kStep)));
    const glm::vec3 up{0, 1, 0};
    for (int k = 0; k < steps; ++k) {
        const float t0 = static_cast<float>(k) / static_cast<float>(steps);
        const float t1 = static_cast<float>(k + 1) / static_cast<float>(steps);
        const float h0 = roads.HeightAt(i, t0), h1 = roads.HeightAt(i, t1);
        const glm::vec3 c0 = a + (b - a) * t0 + glm::vec3(0, h0 + RoadSurface::kTop, 0);
        const glm::vec3 c1 = a + (b - a) * t1 + glm::vec3(0, h1 + RoadSurface::kTop, 0);
        // Both meshes get the surface from the same corners, so wheels meet the road where it is
        // seen. kTop is already in c0 and c1, level with the tops of the flat strips.
        for (Faces* f : {&drawn, &hard})
            f->Quad(c0 - side * half, c0 + side * half, c1 + side * half, c1 - side * half, kAsphalt, up);
        if (edge.bridge) {
            // The deck's sides and underside.
            const glm::vec3 down{0, -kDeck, 0};
            for (float s : {-1.0f, 1.0f}) {
                const glm::vec3 e0 = c0 + side * (half * s), e1 = c1 + side * (half * s);
                drawn.Quad(e0, e1, e1 + down, e0 + down, kConcrete, side * s);
            }
            drawn.Quad(c0 - side * half + down, c0 + side * half + down, c1 + side * half + down,
                       c1 - side * half + down, kConcrete, -up);
            // A bridge section gets no bank, so the space under the deck stays open.
            continue;
        }
        // Tested per section with the higher end, so a ramp climbing from the ground gets its
        // first bank in the section that reaches 0.1 m, even though that section's other end is
        // lower.
        if (std::max(h0, h1) < kNoBank) continue;
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 e0 = c0 + side * (half * s), e1 = c1 + side * (half * s);
            // The foot lies at y = 0, out from the edge by each end's own run: a section 2 m up at
            // one end and 0 at the other has its foot 6 m out, tapering to 1 m.
            const glm::vec3 f0 = Flat(e0) + side * (BankRun(h0) * s), f1 = Flat(e1) + side * (BankRun(h1) * s);
            for (Faces* f : {&drawn, &hard}) f->Quad(e0, e1, f1, f0, kBank, up + side * s);
        }
    }
    if (!edge.bridge) return;
    // Rails along both edges of the deck: a concrete parapet with a painted rail over it, solid to
    // the rail's height. A bridge's deck is level (the level file checks it).
    const float deck = roads.node(edge.a).y + RoadSurface::kTop;
    // Measured from +z towards +x: a bridge along +x gives atan2(1, 0), which is 90 degrees.
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    const glm::vec3 middle = (a + b) * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        // Inset by half the parapet's thickness, 4.5 - 0.175 = 4.325 m from the centre line, which
        // puts its outer face flush with the deck's side.
        const glm::vec3 line = middle + side * ((half - kParapet * 0.5f) * s);
        // Heights over the deck: parapet 0 to 0.6, painted rail 1.04 to 1.2, posts 0.6 to 1.1, so
        // a post stands on the parapet and ends inside the rail. The added 0.6 m of length carries
        // parapet and rail 0.3 m past each end.
        drawn.Box(line + glm::vec3(0, deck + 0.3f, 0), {kParapet, 0.6f, length + 0.6f}, along, kConcrete);
        drawn.Box(line + glm::vec3(0, deck + RoadSurface::kRailHeight - 0.08f, 0), {0.2f, 0.16f, length + 0.6f},
                  along, kRailPaint);
        // This counts the gaps, and the loop sets one post more: 20 m gives 8 gaps of 2.5 m and 9
        // posts.
        const int posts = std::max(2, static_cast<int>(length / 2.5f));
        for (int p = 0; p <= posts; ++p) {
            const glm::vec3 at = a + (b - a) * (static_cast<float>(p) / static_cast<float>(posts)) +
                                 side * ((half - kParapet * 0.5f) * s);
            drawn.Box(at + glm::vec3(0, deck + 0.85f, 0), {0.12f, 0.5f, 0.12f}, along, kRailPaint);
        }
        // One solid box from the deck to the rail's top, so the openings between the posts are
        // closed to collision.
        rails.push_back(RoadSurface::Box{line + glm::vec3(0, deck + RoadSurface::kRailHeight * 0.5f, 0),
                                         {kParapet, RoadSurface::kRailHeight, length + 0.6f}, yaw});
    }
    // Piers under the deck, clear of the mounds its ends stand on.
    const float clear = half + BankRun(deck);
    // A 60 m bridge with its deck at 4.04 m has clear = 4.5 + 11.1 = 15.6 and open = 28.8. On a
    // short or high bridge the mounds meet and this goes negative, which gives no piers and no
    // stream.
    const float open = length - 2.0f * clear;
    // Above 12 m there is at least one pier; 28.8 m gives int(1.6) = 1. Piers split the open
    // stretch into piers + 1 equal gaps, so that one stands at 15.6 + 14.4 = 30 m, the middle.
    const int piers = open > 12.0f ? std::max(1, static_cast<int>(open / 18.0f)) : 0;
    for (int p = 1; p <= piers; ++p) {
        const glm::vec3 at = a + along * (clear + open * static_cast<float>(p) / static_cast<float>(piers + 1));
        // The deck's underside: the columns run from the ground up to it, and the crossbeam's top
        // face touches it.
        const float top = deck - kDeck;
        for (float s : {-1.0f, 1.0f})
            drawn.Box(at + side * (2.6f * s) + glm::vec3(0, top * 0.5f, 0), {1.1f, top, 1.1f}, along, kConcrete);
        drawn.Box(at + glm::vec3(0, top - 0.35f, 0), {7.0f, 0.7f, 1.3f}, along, kConcrete);
    }
    if (river && open > 4.0f) {
        // The stream runs across under the deck, between the mounds.
        const float width = std::max(4.0f, open - 6.0f);
        // Lifted 2 cm so the water doesn't share a plane with the ground and flicker. It reaches
        // 60 m to either side of the bridge; an open stretch of 28.8 m makes it 22.8 m wide.
        const glm::vec3 c = middle + glm::vec3(0, 0.02f, 0);
        const glm::vec3 w = along * (width * 0.5f), l = side * 60.0f;
        drawn.Quad(c - w - l, c + w - l, c + w + l, c - w + l, kWater, up);
    }
}

/// A raised node's flat top and the mound round it.
void ShapeNode(const glm::vec3& node, engine::ModelPart& look, engine::ModelPart& solid) {
    constexpr int kSides = 12;
    const float h = node.y;
    // Distance to the polygon's corners, set so the middles of its sides lie half a road width
    // out: 4.5 / cos(15 degrees) = 4.66 m. With a plain 4.5 the sides would cut inside that half
    // width.
    const float top = RoadSurface::kWidth * 0.5f / std::cos(glm::pi<float>() / kSides);
    const float foot = top + BankRun(h);
    Faces drawn{look}, hard{solid};
    const glm::vec3 centre = Flat(node) + glm::vec3(0, h + RoadSurface::kTop, 0);
    for (int k = 0; k < kSides; ++k) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(k) / kSides;
        const float a1 = glm::two_pi<float>() * static_cast<float>(k + 1) / kSides;
        const glm::vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        const glm::vec3 t0 = centre + d0 * top, t1 = centre + d1 * top;
        for (Faces* f : {&drawn, &hard}) {
            f->Tri(centre, t0, t1, kAsphalt, {0, 1, 0});
            f->Quad(t0, t1, Flat(node) + d1 * foot, Flat(node) + d0 * foot, kBank, glm::vec3(0, 1, 0) + d0);
        }
    }
}

// Fits the bounds to the vertices, the first one replacing whatever was there. The lower bound is
// then brought down to 0 if it lies above, so the box reaches the ground.
void Bounds(engine::ModelData& m) {
    bool first = true;
    for (const engine::ModelPart& part : m.parts)
        for (const engine::ModelVertex& v : part.vertices) {
            m.boundsMin = first ? v.position : glm::min(m.boundsMin, v.position);
            m.boundsMax = first ? v.position : glm::max(m.boundsMax, v.position);
            first = false;
        }
    m.boundsMin.y = std::min(m.boundsMin.y, 0.0f);
}

/// A name for the shapes of this map: the same map always gets the same one, another map another.
std::string NameOf(const RoadGraph& roads, const std::vector<std::size_t>& rivers) {
    // Mixes in node positions by their exact bits, each edge's ends and bridge flag, and the
    // rivers in the order given, so the same rivers listed in another order make another name.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t v) {
        for (int k = 0; k < 8; ++k) hash = (hash ^ ((v >> (k * 8)) & 0xff)) * 1099511628211ull;
    };
    auto bits = [](float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    for (RoadGraph::NodeId n = 0; n < roads.nodeCount(); ++n) {
        const glm::vec3& p = roads.node(n);
        mix(bits(p.x)), mix(bits(p.y)), mix(bits(p.z));
    }
    for (const auto& e : roads.edges()) mix(e.a), mix(e.b), mix(e.bridge ? 1 : 0);
    for (std::size_t r : rivers) mix(r + 7);
    // "roads_", 16 hex digits and the terminator take 23 characters.
    char text[24];
    std::snprintf(text, sizeof text, "roads_%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

RoadSurface::Shapes RoadSurface::Shape(const RoadGraph& roads, const std::vector<std::size_t>& rivers) {
    Shapes out;
    // One flag per node, so a node where several raised roads meet gets a single mound.
    std::vector<char> raisedNode(roads.nodeCount(), 0);
    for (std::size_t i = 0; i < roads.edges().size(); ++i) {
        if (!roads.Raised(i)) continue;
        const auto& edge = roads.edges()[i];
        engine::ModelPart look, solid;
        look.name = "Tile road " + std::to_string(i);
        solid.name = look.name;
        ShapeEdge(roads, i, std::find(rivers.begin(), rivers.end(), i) != rivers.end(), look, solid, out.rails);
        out.look.parts.push_back(std::move(look));
        out.solid.parts.push_back(std::move(solid));
        // A raised road can have one end on the ground, and that end needs no mound.
        for (RoadGraph::NodeId n : {edge.a, edge.b})
            if (roads.node(n).y >= kNoBank) raisedNode[n] = 1;
    }
    for (RoadGraph::NodeId n = 0; n < roads.nodeCount(); ++n) {
        if (!raisedNode[n]) continue;
        engine::ModelPart look, solid;
        look.name = "Tile node " + std::to_string(n);
        solid.name = look.name;
        ShapeNode(roads.node(n), look, solid);
        out.look.parts.push_back(std::move(look));
        out.solid.parts.push_back(std::move(solid));
    }
    Bounds(out.look);
    Bounds(out.solid);
    return out;
}

void RoadSurface::Build(engine::GameObject& parent, const RoadGraph& roads, const std::vector<std::size_t>& rivers) {
    // Asphalt along every road on the ground, with square ends that cover the junctions.
    engine::GameObject& strips = Child(parent, "Roads");
    for (std::size_t i = 0; i < roads.edges().size(); ++i) {
        if (roads.Raised(i)) continue;
        const auto& edge = roads.edges()[i];
        const glm::vec3 a = roads.node(edge.a);
        const glm::vec3 b = roads.node(edge.b);
        const glm::vec3 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.z * d.z);
        if (length < 0.01f) continue;
        engine::GameObject& strip = Point(strips, "Road", (a.x + b.x) * 0.5f, 0, (a.z + b.z) * 0.5f,
                                          glm::degrees(std::atan2(d.x, d.z)));
        auto& look = strip.AddComponent<engine::BoxRenderer>();
        // The strip runs half a road width past both nodes: a 20 m road becomes 29 m long.
        look.size = {kWidth, kTop, length + kWidth};
        look.center = {0, kTop * 0.5f, 0};
        look.color = glm::vec3(kAsphalt);
    }
    Shapes shapes = Shape(roads, rivers);
    // A map with no raised road stops here, with nothing added to the catalog. The test has to
    // come before the moves below, which take the parts away.
    if (shapes.look.parts.empty()) return;
    const std::string name = NameOf(roads, rivers);
    // Only `look` and `solid` are moved from; `shapes.rails` is still read further down.
    engine::ModelCatalog::Provide(name, std::make_shared<const engine::ModelData>(std::move(shapes.look)));
    engine::ModelCatalog::Provide(name + "_solid", std::make_shared<const engine::ModelData>(std::move(shapes.solid)));
    engine::GameObject& raised = Child(strips, "RaisedRoads");
    raised.AddComponent<engine::ModelRenderer>().model = name;
    auto& ground = raised.AddComponent<engine::MeshCollider>();
    ground.model = name + "_solid";
    ground.reach = 1000.0f;
    int n = 0;
    for (const Box& rail : shapes.rails) {
        // The object stands at height 0 and the collider's centre carries the rail's height.
        engine::GameObject& g = Point(strips, "Rail " + std::to_string(n++), rail.center.x, 0, rail.center.z, rail.yaw);
        auto& box = g.AddComponent<engine::BoxCollider>();
        box.size = rail.size;
        box.center = {0, rail.center.y, 0};
        g.AddComponent<engine::ModelRenderer>();  // drawn by the mesh, not as its box
    }
}

}  // namespace game::scenes
