#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderScene.h"

namespace engine {

/// How a RenderCamera sees a viewport, worked out once so that everything drawn into the same
/// picture (the world, then the guidance over it, depth-tested against the world) uses the very same
/// projection. The field of view spans the viewport's narrower side; the projection is mirrored in x,
/// since the world's axes are left-handed. Plain values; any thread.
struct CameraView {
    /// The draw distance: the far plane of every projection of the world.
    static constexpr float kNear = 0.3f;
    static constexpr float kFar = 1400.0f;

    /// Where the camera looks: its target, or a step ahead along +z when the target is on the eye.
    glm::vec3 target{0.0f};
    float aspect = 1.0f;
    /// Vertical field of view, radians.
    float fovY = 1.0f;
    glm::mat4 view{1.0f};
    glm::mat4 viewProjection{1.0f};

    /// A zero-sized (minimised) viewport still gets a positive aspect.
    static CameraView Of(const RenderCamera& camera, glm::ivec2 viewport);
};

}  // namespace engine
