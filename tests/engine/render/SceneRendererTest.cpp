#include "engine/render/gl/SceneRenderer.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sdl/GameWindow.h"

namespace {

// The lit shader has a program for each number of lights and headlight cones: every one of them
// must build and must light with exactly the lights and cones it is given.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        config.width = 64;
        config.height = 64;
        std::string error;
        window = engine::GameWindow::Open(config, error);
        if (window == nullptr) GTEST_SKIP() << "no offscreen window here: " << error;
        ASSERT_TRUE(renderer.Init(error)) << error;
    }

    /// A grey wall facing the camera, lit by `lights` suns and `spots` cones, all shining straight at
    /// it; the brightness of the pixel in the middle.
    int Brightness(int lights, int spots) {
        engine::RenderScene scene;
        scene.sky.night = true;
        scene.ambient = glm::vec3(0.05f);
        scene.camera.position = {0, 1, -8};
        scene.camera.target = {0, 1, 0};
        scene.cameraPlaced = true;
        scene.boxes.push_back({{0, 1, 0}, {1, 0, 0, 0}, {20, 20, 0.5f}, {0.6f, 0.6f, 0.6f, 1.0f}});
        for (int i = 0; i < lights; ++i) scene.lights.push_back({{0, 0, 1}, glm::vec3(0.12f)});
        for (int i = 0; i < spots; ++i)
            scene.spotLights.push_back({{0, 1, -4}, {0, 0, 1}, glm::vec3(0.12f), 40.0f, 60.0f});
        const glm::ivec2 size = window->drawableSize();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer.Draw(scene, size, [this](const std::string& m) { errors += m + "\n"; });
        unsigned char pixel[4] = {};
        glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return pixel[0] + pixel[1] + pixel[2];
    }

    std::unique_ptr<engine::GameWindow> window;
    engine::SceneRenderer renderer;
    std::string errors;
};

TEST_F(SceneRendererTest, EachMoreLightOrConeLightsTheWallMore) {
    for (int lights = 0; lights <= 4; ++lights) {
        int last = -1;
        for (int spots = 0; spots <= 4; ++spots) {
            const int now = Brightness(lights, spots);
            EXPECT_GT(now, last) << lights << " lights, " << spots << " cones";
            last = now;
        }
    }
    for (int spots = 0; spots <= 4; ++spots) {
        int last = -1;
        for (int lights = 0; lights <= 4; ++lights) {
            const int now = Brightness(lights, spots);
            EXPECT_GT(now, last) << lights << " lights, " << spots << " cones";
            last = now;
        }
    }
    EXPECT_EQ(errors, "");
}

}  // namespace
