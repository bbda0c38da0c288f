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

    /// The entry as the calendar's log writes it: "250 Coins", or the unit alone for the truck reward.
    std::string ToString() const { return reward > 0 ? std::to_string(reward) + " " + unit : unit; }
};

}  // namespace game
