#pragma once

namespace game {

/// What a cargo zone does with the truck's cargo.
enum class TaskType { Pickup = 0, Drop = 1 };

}  // namespace game
