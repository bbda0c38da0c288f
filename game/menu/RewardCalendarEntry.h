#pragma once

#include <string>

namespace game {

/// One day of the daily-reward table (scene data): the reward's name, its amount and its picture. An
/// amount of 0 or less marks the truck reward.
struct RewardCalendarEntry {
    std::string unit;
    int reward = 0;
    /// Name of the picture shown for the day.
    std::string sprite;
};

}  // namespace game
