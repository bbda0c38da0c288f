#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/model/ModelData.h"
#include "kits/nav/RoadGraph.h"

namespace game::scenes {

/// The map's roads as they are drawn and driven on. A road on the ground is an asphalt strip on the
/// flat ground (the physics' ground plane carries it). A road that leaves the ground is a mesh made
/// from the road graph: its asphalt follows the graph's heights, grass banks fall from its edges to
/// the ground (so the ground rises to meet it), a raised node stands on a round mound of its own, and
/// a bridge is a deck on piers with a parapet and rail along both sides (boxes a truck cannot get
/// through), over a stream when its road crosses one. The raised asphalt, banks and decks are one
/// static mesh collider; the rails are box colliders.
class RoadSurface {
public:
    static constexpr float kWidth = 9.0f;
    /// The asphalt's top over the road's height (the flat strips are this thick).
    static constexpr float kTop = 0.04f;
    /// How far the rails stand over a bridge's deck.
    static constexpr float kRailHeight = 1.2f;
    /// Metres a bank runs out from the road's edge per metre the road is up (and one more).
    static constexpr float kBankRun = 2.5f;

    /// A solid box standing on the map: a bridge's rail.
    struct Box {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        float yaw = 0.0f;  // degrees from +z towards +x
    };
    /// What the raised roads are made of: the drawn mesh, the solid one (asphalt, banks, decks, in map
    /// space) and the rails. Both meshes are empty when every road lies on the ground.
    struct Shapes {
        engine::ModelData look;
        engine::ModelData solid;
        std::vector<Box> rails;
    };

    /// The shapes of `roads`' raised roads; `rivers` are the bridges (edge indices) that have a
    /// stream under them.
    static Shapes Shape(const kits::RoadGraph& roads, const std::vector<std::size_t>& rivers = {});
    /// Builds the roads under `parent` (a child "Roads"): a box strip for each road on the ground,
    /// and, when some leave it, the objects "RaisedRoads" (drawn and solid mesh) and "Rail N".
    static void Build(engine::GameObject& parent, const kits::RoadGraph& roads,
                      const std::vector<std::size_t>& rivers = {});
};

}  // namespace game::scenes
