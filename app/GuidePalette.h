#pragma once

#include <glm/vec4.hpp>

namespace app {

/// The colours that guide the player: the route, the target (its beacon, its mark on the maps and the
/// arrow that points to it) and the fuel stations. They sit on the blue-yellow axis and apart in
/// lightness, so they stay apart from each other and from grass, road and sky for players with
/// deuteranopia or protanopia as well as normal vision (a red target on green grass does not:
/// tools/colour-blind.py shows a screenshot as those players see it, and --palette prints the distances).
struct GuidePalette {
    /// The route: the ribbon on the ground and the line on the minimap and the full map.
    static constexpr glm::vec4 kRoute{0.20f, 0.62f, 1.00f, 1.0f};
    /// The target: the beacon, its dot on the maps and the arrow.
    static constexpr glm::vec4 kTarget{1.00f, 0.86f, 0.10f, 1.0f};
    /// A fuel station on the full map (drawn under its pump icon): a darker orange than the buttons, so
    /// it keeps apart from the yellow target for red-green colour blindness.
    static constexpr glm::vec4 kFuel{0.82f, 0.38f, 0.06f, 1.0f};
    /// The ribbon's opacity over the ground; the beacon's over the sky.
    static constexpr float kRibbonAlpha = 0.8f;
    static constexpr float kBeaconAlpha = 0.9f;
};

}  // namespace app
