#pragma once

#include <array>
#include <string_view>

/// The project's tag list: every object tag the scene data and the logic agree on.
namespace game::tags {

/// The player's truck.
inline constexpr std::string_view kPlayer = "Player";
/// The cow steered first in the cow level, and the second one.
inline constexpr std::string_view kCowInTruck1 = "CowInTruck1";
inline constexpr std::string_view kCowInTruck2 = "CowInTruck2";
/// The camera the world is seen through (engine::Camera::Main).
inline constexpr std::string_view kMainCamera = "MainCamera";

inline constexpr std::array<std::string_view, 4> kAll = {kPlayer, kCowInTruck1, kCowInTruck2, kMainCamera};

}  // namespace game::tags
