#include "engine/render/gl/SceneRenderer.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/FrameCapture.h"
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

/// A road with `cars` painted traffic cars (wheels steered and rolled apart) among pine and round
/// trees, in low sun so they cast shadows on each other, and one car behind the camera.
engine::RenderScene Roadside(int cars) {
    engine::RenderScene scene;
    scene.camera.position = {2, 5, -16};
    scene.camera.target = {0, 1, 4};
    scene.cameraPlaced = true;
    scene.lights.push_back({glm::normalize(glm::vec3(0.6f, -0.5f, 0.4f)), glm::vec3(1.0f)});
    for (int i = 0; i < cars; ++i) {
        engine::RenderModel car;
        car.model = "traffic_car";
        car.position = {i % 2 == 0 ? -2.0f : 2.0f, 0, -4.0f + 2.5f * static_cast<float>(i)};
        car.rotation = glm::angleAxis(0.3f * static_cast<float>(i), glm::vec3(0, 1, 0));
        car.paint = {0.2f + 0.1f * static_cast<float>(i % 7), 0.9f - 0.12f * static_cast<float>(i % 5), 0.4f};
        for (int w = 0; w < 4; ++w)
            car.wheels.push_back({{w % 2 == 0 ? -0.8f : 0.8f, 0.3f, w < 2 ? 1.2f : -1.2f},
                                  w < 2 ? 0.1f * static_cast<float>(i) : 0.0f,
                                  0.7f * static_cast<float>(i + w)});
        scene.models.push_back(car);
    }
    for (int i = 0; i < 8; ++i) {
        engine::RenderModel tree;
        tree.model = i % 3 == 0 ? "tree_round" : "tree_pine";
        tree.position = {i % 2 == 0 ? -6.0f : 6.0f, 0, -2.0f + 3.0f * static_cast<float>(i)};
        tree.scale = glm::vec3(0.8f + 0.05f * static_cast<float>(i));
        scene.models.push_back(tree);
    }
    engine::RenderModel behind;
    behind.model = "traffic_car";
    behind.position = {0, 0, -40};
    scene.models.push_back(behind);
    return scene;
}

// Cars and trees drawn instanced, a draw call per part of a kind in each pass, make the same picture
// as each model drawn on its own, and more cars of the same kinds cost no more draw calls.
TEST_F(SceneRendererTest, InstancedModelsDrawTheSamePictureInFewerCalls) {
    ASSERT_TRUE(renderer.instancing()) << "GL ES 3 can instance";
    const glm::ivec2 size = window->drawableSize();
    const auto sink = [this](const std::string& m) { errors += m + "\n"; };
    auto draw = [&](const engine::RenderScene& scene, bool instanced) {
        renderer.SetInstancing(instanced);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer.Draw(scene, size, sink);
        return engine::FrameCapture::ReadPixels(size);
    };
    const engine::RenderScene few = Roadside(4);
    const engine::RenderScene many = Roadside(9);
    for (const engine::RenderScene* scene : {&few, &many}) {
        const std::vector<uint8_t> each = draw(*scene, false);
        const engine::RenderStats eachStats = renderer.lastStats();
        const std::vector<uint8_t> instanced = draw(*scene, true);
        const engine::RenderStats instancedStats = renderer.lastStats();
        EXPECT_EQ(instanced, each) << scene->models.size() << " models";
        EXPECT_EQ(instancedStats.triangles, eachStats.triangles);
        EXPECT_LT(instancedStats.drawCalls, eachStats.drawCalls / 3);
        // Drawn again instanced, from the buffer kept from the frame before, still the same.
        EXPECT_EQ(draw(*scene, true), each);
    }
    draw(few, true);
    const int fewCalls = renderer.lastStats().drawCalls;
    const size_t fewTriangles = renderer.lastStats().triangles;
    draw(many, true);
    EXPECT_EQ(renderer.lastStats().drawCalls, fewCalls);
    EXPECT_GT(renderer.lastStats().triangles, fewTriangles);
    EXPECT_EQ(errors, "");
}

// Each quality tier draws the same world at its own cost: Medium a coarser shadow map, Low none (the
// cars on blobs instead) and nothing past its shorter draw distance; going back to a tier draws its
// picture again exactly.
TEST_F(SceneRendererTest, EachTierDrawsTheWorldAtItsCostAndGoingBackDrawsTheSamePicture) {
    using engine::QualityTier;
    const glm::ivec2 size = window->drawableSize();
    const auto sink = [this](const std::string& m) { errors += m + "\n"; };
    engine::RenderScene scene = Roadside(4);
    auto draw = [&](QualityTier tier, const engine::RenderScene& what) {
        renderer.SetQuality(engine::RenderQuality::Of(tier));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer.Draw(what, size, sink);
        return engine::FrameCapture::ReadPixels(size);
    };
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60 ? 1 : 0;
        return static_cast<double>(n) / static_cast<double>(a.size() / 4);
    };
    // Low first: it must set up what it draws with itself, on a context nothing was drawn in yet.
    const std::vector<uint8_t> low = draw(QualityTier::Low, scene);
    const engine::RenderStats lowStats = renderer.lastStats();
    const std::vector<uint8_t> high = draw(QualityTier::High, scene);
    const engine::RenderStats highStats = renderer.lastStats();
    const std::vector<uint8_t> medium = draw(QualityTier::Medium, scene);
    // The same road, cars and trees: only where shadows fall do the pictures part.
    EXPECT_NE(low, high);
    EXPECT_LT(differing(medium, high), 0.1);
    EXPECT_LT(differing(low, high), 0.2);
    EXPECT_LT(lowStats.triangles, highStats.triangles);  // no shadow pass
    EXPECT_EQ(draw(QualityTier::High, scene), high);
    EXPECT_EQ(draw(QualityTier::Medium, scene), medium);
    EXPECT_EQ(draw(QualityTier::Low, scene), low);
    EXPECT_EQ(draw(QualityTier::High, scene), high);
    // A car 700 m down the road is drawn within High's reach, not within Low's.
    engine::RenderScene far = scene;
    engine::RenderModel distant = scene.models.front();
    distant.position = {0, 0, 700};
    far.models.push_back(distant);
    draw(QualityTier::High, scene);
    const size_t nearOnly = renderer.lastStats().triangles;
    draw(QualityTier::High, far);
    EXPECT_GT(renderer.lastStats().triangles, nearOnly);
    draw(QualityTier::Low, scene);
    const size_t lowNearOnly = renderer.lastStats().triangles;
    draw(QualityTier::Low, far);
    EXPECT_EQ(renderer.lastStats().triangles, lowNearOnly);
    EXPECT_EQ(errors, "");
}

}  // namespace
