#pragma once

namespace game {

/// The game categories of the cross-promotion feed, by their numbers there.
enum class Category {
    Uncategorized = 0,
    Action = 1,
    Beauty = 2,
    Parking = 3,
    Simulation = 4,
    Doctor = 5,
    HyperCasual = 6,
    Sports = 7,
    Horror = 8,
};

}  // namespace game
