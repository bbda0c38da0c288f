#pragma once

#include <cstdint>

#include "engine/render/RenderScene.h"

namespace engine {

/// A 64-bit digest of everything a renderer draws of `scene`: the sky, the lights and cones, the
/// ambient light, the ground's height, the camera, the boxes, the models (file, pose, scale, paint,
/// shadow, wheels) and the rain. Two frames with the same digest draw the same picture of the world,
/// so a renderer may show the last one again instead of drawing it anew. `claimed` is the gatherer's
/// own bookkeeping and is left out. Allocates nothing.
uint64_t SceneFingerprint(const RenderScene& scene);

}  // namespace engine
