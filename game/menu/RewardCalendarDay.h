#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/RewardCalendarEntry.h"

namespace game {

/// One row of the daily-reward window: the day's number, its reward and picture, and a background
/// coloured by the row's state. The window sets `day` and `reward`, then calls Initialize once and
/// Refresh whenever `state` changes. Main thread only.
class RewardCalendarDay : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RewardCalendarDay";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    enum class State { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

    bool showRewardName = true;
    engine::Handle<engine::Text> textDay;
    engine::Handle<engine::Text> textReward;
    engine::Handle<engine::Image> imageRewardBackground;
    engine::Handle<engine::Image> imageReward;
    glm::vec4 colorClaim{1.0f, 0.76f, 0.2f, 1.0f};
    glm::vec4 colorClaimed{0.45f, 0.45f, 0.45f, 1.0f};
    glm::vec4 colorUnclaimed{1.0f, 1.0f, 1.0f, 1.0f};

    /// From 1.
    int day = 0;
    RewardCalendarEntry reward;
    State state = State::UNCLAIMED_UNAVAILABLE;

    /// Fills the texts ("Day 3", "250 Coins" or "250", the unit alone for the truck) and the picture.
    void Initialize();
    /// Colours the background for `state`.
    void Refresh();
};

}  // namespace game
