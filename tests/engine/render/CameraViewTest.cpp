#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/render/CameraView.h"

namespace {

/// Where a world point lands in normalised device coordinates.
glm::vec3 Ndc(const engine::CameraView& view, glm::vec3 p) {
    const glm::vec4 clip = view.viewProjection * glm::vec4(p, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraViewTest, AnObjectsRightIsTheScreensRightAndTheViewSpansTheNarrowerSide) {
    engine::RenderCamera camera;
    camera.position = {0, 2, 0};
    camera.target = {0, 2, 10};  // looking along +z: +x is to the right
    camera.fieldOfView = 60;
    for (const glm::ivec2 viewport : {glm::ivec2{1280, 720}, glm::ivec2{720, 1280}}) {
        const engine::CameraView view = engine::CameraView::Of(camera, viewport);
        EXPECT_GT(Ndc(view, {3, 2, 10}).x, 0.1f) << viewport.x;
        EXPECT_GT(Ndc(view, {0, 4, 10}).y, 0.1f) << viewport.x;
        // A point 30° off the axis, across the narrower side, is on that side's edge.
        const float edge = 10.0f * std::tan(glm::radians(30.0f));
        if (viewport.x >= viewport.y)
            EXPECT_NEAR(Ndc(view, {0, 2 + edge, 10}).y, 1.0f, 1e-3f);
        else
            EXPECT_NEAR(Ndc(view, {edge, 2, 10}).x, 1.0f, 1e-3f);
        // Depth runs over the world's draw distance.
        EXPECT_LT(Ndc(view, {0, 2, engine::CameraView::kFar * 0.99f}).z, 1.0f);
        EXPECT_GT(Ndc(view, {0, 2, engine::CameraView::kFar * 1.01f}).z, 1.0f);
    }
}

TEST(CameraViewTest, AZeroSizedViewportOrATargetOnTheEyeStillGiveAFiniteView) {
    engine::RenderCamera camera;
    camera.target = camera.position;
    const engine::CameraView view = engine::CameraView::Of(camera, {0, 0});
    EXPECT_GT(view.aspect, 0.0f);
    EXPECT_GT(view.target.z, camera.position.z);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(view.viewProjection[c][r]));
}

}  // namespace
