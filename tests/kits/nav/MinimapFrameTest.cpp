#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Transform.h"
#include "engine/render/CameraView.h"
#include "kits/nav/MinimapFrame.h"

namespace {

/// Where a world point lands across a 1280×720 picture, -1 (left edge) to 1 (right edge).
float ScreenX(const engine::CameraView& view, const glm::vec3& p) {
    const glm::vec4 clip = view.viewProjection * glm::vec4(p, 1.0f);
    return clip.x / clip.w;
}

// A truck drives up to a junction 40 m ahead and turns off 30 m to one side. Whatever its heading,
// the 3D view (the chase camera behind and above it) and the turning map show the turn on the
// same side, and that side is the one the truck turns to.
TEST(MinimapFrameTest, MapTurnsTheWayTheViewDoes) {
    struct Case {
        float yaw;
        float side;  // +1 a right turn at the junction, -1 a left one
    };
    for (const Case c : {Case{0, 1}, Case{0, -1}, Case{90, 1}, Case{90, -1}, Case{-135, 1}, Case{200, -1}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " side " << c.side);
        const glm::quat turn = engine::EulerDegrees(0, c.yaw, 0);
        const glm::vec3 truck{30, 0, -70};
        const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
        const glm::vec3 right = turn * glm::vec3(1, 0, 0);  // the truck's own right
        const glm::vec3 junction = truck + forward * 40.0f;
        const glm::vec3 beyond = junction + right * (30.0f * c.side);

        engine::RenderCamera camera;
        camera.position = truck - forward * 16.0f + glm::vec3(0, 7, 0);
        camera.target = truck + forward * 6.0f + glm::vec3(0, 1.5f, 0);
        const engine::CameraView view = engine::CameraView::Of(camera, {1280, 720});
        const float onScreen = ScreenX(view, beyond) - ScreenX(view, junction);

        const kits::MinimapFrame map = kits::MinimapFrame::Of(truck, forward, true);
        const glm::vec2 mapJunction = map.ToMap(junction);
        const float onMap = map.ToMap(beyond).x - mapJunction.x;

        EXPECT_GT(onScreen * c.side, 0.0f);
        EXPECT_GT(onMap * c.side, 0.0f);
        // The junction itself lies straight up the map.
        EXPECT_NEAR(mapJunction.x, 0.0f, 1e-3f);
        EXPECT_NEAR(mapJunction.y, 40.0f, 1e-3f);
    }
}

// A map that does not turn keeps north (+z) up and east (+x) right, whatever the truck's heading.
TEST(MinimapFrameTest, FixedMapKeepsNorthUp) {
    const kits::MinimapFrame map = kits::MinimapFrame::Of({10, 0, 10}, {1, 0, 0}, false);
    const glm::vec2 east = map.ToMap({20, 5, 10});
    const glm::vec2 north = map.ToMap({10, 0, 25});
    EXPECT_NEAR(east.x, 10, 1e-4f);
    EXPECT_NEAR(east.y, 0, 1e-4f);
    EXPECT_NEAR(north.x, 0, 1e-4f);
    EXPECT_NEAR(north.y, 15, 1e-4f);
}

}  // namespace
