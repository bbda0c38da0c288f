#pragma once

namespace game {
class GameMngr;
class TruckRewind;
}  // namespace game

namespace game::scenes {

/// Builds the career level's rewind: a "RewindButton" on the pause panel and one on the fail panel
/// (after what those panels hold), the panel shown while the truck rewinds (how far back, rewind
/// further, drive on) beside them on the same canvas, and the TruckRewind on the level controller's
/// object that drives them. Needs `gm`'s pause and fail panels built.
TruckRewind& BuildRewindControls(GameMngr& gm);

}  // namespace game::scenes
