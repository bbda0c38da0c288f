#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/RewardCalendarEntry.h"

namespace engine {
class Engine;
}

namespace game {

/// Pays a claimed daily reward in the menu scene and shows what was won on the calendar's reward panel.
/// Coins go into the wallet through `MenuMngr.instance`; the truck reward unlocks truck 3 once, and a
/// second truck reward only shows a message. The garage display is not refreshed. Main thread only.
class DailyRewardClaim {
public:
    /// The calendar's reward panel, its picture and its text.
    struct Panel {
        engine::Handle<engine::GameObject> panelReward;
        engine::Handle<engine::Image> imageReward;
        engine::Handle<engine::Text> textReward;
    };

    /// Pays `entry`, the reward of day `day` (from 1), and fills `panel`. Without a live menu controller
    /// the coins cannot be paid: that is logged as an error and the panel still shows the reward.
    static void Claim(engine::Engine& engine, const RewardCalendarEntry& entry, int day, const Panel& panel);
};

}  // namespace game
