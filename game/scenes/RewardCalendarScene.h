#pragma once

namespace engine {
class Scene;
}

namespace game {
class RewardCalendar;
}

namespace game::scenes {

/// The menu's daily-reward calendar (instance 0) with its window, a seven-day table and the debug
/// panel (hidden: `isDebug` is off). It takes the run's time service when there is one, the device
/// clock otherwise. Its object survives scene loads; a later menu's copy removes itself.
RewardCalendar& BuildRewardCalendar(engine::Scene& scene);

}  // namespace game::scenes
