#include "engine/render/gl/UiBatch.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sdl/GameWindow.h"

namespace {

constexpr int kWidth = 240, kHeight = 160;

// The interface's opaque interiors go first through the depth buffer and the rest blends after
// them: the picture must be the one that painting everything in order gives.
class UiBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        config.width = kWidth;
        config.height = kHeight;
        std::string error;
        window = engine::GameWindow::Open(config, error);
        if (window == nullptr) GTEST_SKIP() << "no offscreen window here: " << error;
        ASSERT_EQ(window->drawableSize(), glm::ivec2(kWidth, kHeight));
        ASSERT_TRUE(batch.Init(error)) << error;
    }

    /// The framebuffer after `queue` drawn over a grey-blue screen, layered or all in order.
    std::vector<unsigned char> Paint(bool layered, const std::function<void(engine::UiBatch&)>& queue) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.3f, 0.4f, 0.5f, 1.0f);
        glClearDepthf(0.25f);  // what the world leaves: the interface must not depend on it
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        batch.Start(layered, {kWidth, kHeight});
        EXPECT_EQ(batch.layered(), layered) << "the offscreen window has a depth buffer";
        queue(batch);
        batch.Finish({kWidth, kHeight});
        std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static int Largest(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int worst = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
        return worst;
    }
    static glm::ivec3 At(const std::vector<unsigned char>& p, int x, int y) {  // y from the top
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }

    std::unique_ptr<engine::GameWindow> window;
    engine::UiBatch batch;
};

// A card's shadow under it, the card, a translucent band over it, an outline, a button whose face
// an opaque panel queued later covers, a round knob, a line and a veil over part of it all.
void Screen(engine::UiBatch& b) {
    b.RoundRect({30, 24, 150, 100}, 18, {0, 0, 0, 0.3f});
    b.RoundRect({26, 20, 150, 100}, 18, {0.06f, 0.08f, 0.12f, 1});
    b.RoundRect({34, 28, 134, 40}, 14, {1, 1, 1, 0.16f});
    b.RoundRect({26, 20, 150, 100}, 18, {0.9f, 0.5f, 0.1f, 1}, 3);
    b.RoundRect({150, 70, 70, 40}, 10, {0.95f, 0.55f, 0.1f, 1});
    b.RoundRect({170, 90, 60, 60}, 6, {0.2f, 0.6f, 0.3f, 1});
    b.RoundRect({60, 100, 50, 50}, 25, {0.9f, 0.9f, 0.2f, 1});
    b.RoundRect({120, 110, 30, 30}, 15, {1, 1, 1, 0.5f}, 4);
    b.Line({10, 150}, {230, 10}, 5, {0.1f, 0.2f, 0.9f, 0.8f});
    b.RoundRect({0, 0, 120, 160}, 0, {0, 0, 0, 0.45f});
}

TEST_F(UiBatchTest, LayeredDrawingLooksLikeDrawingInOrder) {
    const auto ordered = Paint(false, Screen);
    const auto layered = Paint(true, Screen);
    EXPECT_LE(Largest(ordered, layered), 2);
    // The card's middle shows the card under the veil; the later green panel covers the button.
    EXPECT_NEAR(At(layered, 100, 95).b, At(ordered, 100, 95).b, 2);
    const glm::ivec3 panel = At(layered, 200, 130);
    EXPECT_NEAR(panel.r, 51, 2);
    EXPECT_NEAR(panel.g, 153, 2);
    EXPECT_NEAR(panel.b, 77, 2);
}

// More shapes than the depth buffer has layers in a frame: the layers start again over what is
// drawn, and the last opaque square still covers all the ones before it.
TEST_F(UiBatchTest, AFrameWithMoreShapesThanLayersStillDrawsInOrder) {
    auto many = [](engine::UiBatch& b) {
        for (int i = 0; i < 17000; ++i) {
            const float x = static_cast<float>((i * 37) % 200), y = static_cast<float>((i * 53) % 120);
            const float shade = static_cast<float>(i % 7) / 7.0f;
            b.RoundRect({x, y, 12, 12}, 3, {shade, 1 - shade, 0.5f, i % 3 == 0 ? 0.5f : 1.0f});
        }
        b.RoundRect({100, 60, 40, 40}, 0, {1, 0, 1, 1});
    };
    const auto ordered = Paint(false, many);
    const auto layered = Paint(true, many);
    EXPECT_LE(Largest(ordered, layered), 2);
    EXPECT_EQ(At(layered, 120, 80), glm::ivec3(255, 0, 255));
}

// A drop shadow told which part of it an opaque face queued later covers leaves that part out
// and the picture stays the same, layered or in order: round the face's soft edge and rounded
// corners the shadow still shows, small shapes too.
TEST_F(UiBatchTest, AShadowLeftOutUnderItsOpaqueFaceLooksTheSame) {
    for (const bool layered : {false, true}) {
        for (const float radius : {0.0f, 8.0f, 18.0f, 40.0f}) {
            auto shadowed = [radius](bool cut) {
                return [radius, cut](engine::UiBatch& b) {
                    const engine::UiRect face{30, 20, 160, 90}, shadow{30, 26, 160, 90};
                    const engine::UiRect tiny{200, 120, 3, 3};
                    b.RoundRect(shadow, radius, {0, 0, 0, 0.35f}, 0,
                                cut ? engine::UiBatch::SolidPart(face, radius) : engine::UiRect{});
                    b.RoundRect(face, radius, {0.95f, 0.55f, 0.1f, 1});
                    b.RoundRect({tiny.x, tiny.y + 2, tiny.w, tiny.h}, 1, {0, 0, 0, 0.35f}, 0,
                                cut ? engine::UiBatch::SolidPart(tiny, 1) : engine::UiRect{});
                    b.RoundRect(tiny, 1, {0.95f, 0.55f, 0.1f, 1});
                };
            };
            EXPECT_LE(Largest(Paint(layered, shadowed(false)), Paint(layered, shadowed(true))), 1)
                << (layered ? "layered" : "in order") << ", radius " << radius;
        }
    }
}

}  // namespace
