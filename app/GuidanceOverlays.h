#pragma once

#include "engine/render/RenderOverlays.h"

namespace engine {
class Engine;
}

namespace app {

/// What the level shows over its world to guide the driver, gathered for one frame: the route of the
/// player's truck to its current checkpoint as a ribbon on the road, a beacon (ring and beam) at the
/// checkpoint, a smaller beacon at the cow level's loading place while a cow is walked there, the
/// guidance arrow over the truck while it is shown (pointing as the level turned it), dust behind the wheels
/// while the truck moves, and rain while the level's rain is on. `time` is real seconds (0 gives a still
/// picture). Main thread.
engine::RenderOverlays GatherGuidance(engine::Engine& engine, float time);
/// The same into `out`, whose lists are refilled: gathering each frame into the same overlays
/// allocates nothing once they have grown to the level's size.
void GatherGuidance(engine::Engine& engine, float time, engine::RenderOverlays& out);

}  // namespace app
