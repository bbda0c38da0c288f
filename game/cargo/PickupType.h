#pragma once

namespace game {

/// Which cargo visual a pickup zone shows on the truck.
enum class PickupType { Wood = 0, Pipes = 1, Barrels = 2, Rocks = 3, Haystacks = 4, Cows = 5 };

}  // namespace game
