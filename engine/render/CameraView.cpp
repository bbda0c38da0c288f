#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

CameraView CameraView::Of(const RenderCamera& camera, glm::ivec2 viewport) {
    CameraView v;
    v.aspect = static_cast<float>(std::max(viewport.x, 1)) / static_cast<float>(std::max(viewport.y, 1));
    v.target = camera.target;
    if (glm::length(v.target - camera.position) < 1e-3f) v.target = camera.position + glm::vec3(0, 0, 1);
    v.view = glm::lookAt(camera.position, v.target, glm::vec3(0, 1, 0));
    // The field of view spans the screen's narrower side: a phone held upright sees as much across as
    // one held sideways, and more above and below.
    v.fovY = v.aspect >= 1.0f
                 ? glm::radians(camera.fieldOfView)
                 : 2.0f * std::atan(std::tan(glm::radians(camera.fieldOfView) * 0.5f) / v.aspect);
    // The world's axes are left-handed (+x is an object's right, yaw turns +z towards +x): the
    // mirrored projection puts +x on the screen's right, so what turns right is seen turning right.
    const glm::mat4 projection =
        glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) * glm::perspective(v.fovY, v.aspect, kNear, kFar);
    v.viewProjection = projection * v.view;
    return v;
}

}  // namespace engine
