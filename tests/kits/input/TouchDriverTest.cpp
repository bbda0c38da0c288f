#include "kits/input/TouchDriver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::InputEvent;
using engine::InputEventType;
using kits::MobileController;
using kits::TouchControl;
using kits::TouchDriver;

InputEvent Pointer(InputEventType type, long long id, glm::vec2 at) {
    InputEvent e;
    e.type = type;
    e.pointer = id;
    e.position = at;
    return e;
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct Screen {
    glm::vec2 window;
    float scale;
};

TEST(TouchDriverTest, ControlsOfEveryModeFitTheScreenWithoutOverlapping) {
    const Screen screens[] = {{{1280, 720}, 1.0f}, {{720, 1280}, 2.143f}, {{2400, 1080}, 2.143f}, {{720, 1280}, 0.857f}};
    for (const Screen& s : screens)
        for (auto mode : {MobileController::TouchScreen, MobileController::SteeringWheel, MobileController::Gyro}) {
            TouchDriver t;
            t.Arrange(s.window, s.scale, {30, 30, 30, 30}, mode);
            std::vector<engine::UiRect> shown;
            for (int i = 0; i < 6; ++i) {
                const auto c = static_cast<TouchControl>(i);
                if (!t.Shown(c)) continue;
                const engine::UiRect r = t.rect(c);
                SCOPED_TRACE(::testing::Message() << s.window.x << "x" << s.window.y << " mode "
                                                  << static_cast<int>(mode) << " control " << i);
                EXPECT_GE(r.x, 30.0f);
                EXPECT_GE(r.y, 30.0f);
                EXPECT_LE(r.x + r.w, s.window.x - 30.0f);
                EXPECT_LE(r.y + r.h, s.window.y - 30.0f);
                // 48 dp at the scale's density: 56 canvas units.
                EXPECT_GE(std::min(r.w, r.h), 56.0f * s.scale - 0.5f);
                for (const auto& other : shown) EXPECT_FALSE(Overlap(r, other));
                shown.push_back(r);
            }
        }
}

// The whole HUD (the signs of the gear and the next turn too) on the canvases of a desktop window and
// of phones upright and sideways (400 dpi, the shortest an 800x360 dp one): no part on another, all inside the canvas, and the speedometer and the
// map off the middle of the screen's width, where the follow camera keeps the truck.
TEST(TouchDriverTest, TheHudsPartsKeepApartAndOffTheTruck) {
    const glm::vec2 canvases[] = {{1280, 720}, {1120, 504}, {911, 398}, {314, 575}};
    for (const glm::vec2 canvas : canvases)
        for (auto mode : {MobileController::TouchScreen, MobileController::SteeringWheel, MobileController::Gyro}) {
            SCOPED_TRACE(::testing::Message() << canvas.x << "x" << canvas.y << " mode " << static_cast<int>(mode));
            const kits::DrivingLayout hud = kits::DrivingLayout::For(canvas, mode);
            std::vector<engine::UiRect> parts;
            hud.Controls(mode, parts);
            const size_t controls = parts.size();
            hud.Readouts(parts);
            // The dial and the map, and upright the signs with them.
            ASSERT_EQ(parts.size(), controls + (hud.turnSignYields ? 4 : 2)) << "the dial, the map or a sign has no room";
            for (size_t i = 0; i < parts.size(); ++i) {
                const engine::UiRect& r = parts[i];
                SCOPED_TRACE(::testing::Message() << "part " << i);
                EXPECT_GE(std::min(r.w, r.h), 56.0f - 0.01f);
                EXPECT_GE(r.x, 0.0f);
                EXPECT_GE(r.y, 0.0f);
                EXPECT_LE(r.x + r.w, canvas.x);
                EXPECT_LE(r.y + r.h, canvas.y);
                for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(r, parts[j])) << "on part " << j;
            }
            // Upright the truck stands higher than the read-outs; sideways it is the dial that sits
            // under it, so only the map must keep off the middle.
            const engine::UiRect middle{canvas.x * 0.5f - 0.1f * std::min(canvas.x, canvas.y), 0,
                                        0.2f * std::min(canvas.x, canvas.y), canvas.y};
            EXPECT_FALSE(Overlap(hud.minimap, middle));
            if (canvas.y > canvas.x) {
                EXPECT_FALSE(Overlap(hud.speedometer, middle));
            }
        }
}

TEST(TouchDriverTest, TheWheelTurnsWithTheDragUpToItsLockAndSpringsBack) {
    TouchDriver t;
    t.Arrange({1280, 720}, 1.0f, {}, MobileController::SteeringWheel);
    const glm::vec2 c = t.rect(TouchControl::Wheel).center();
    const float r = t.rect(TouchControl::Wheel).w * 0.4f;
    ASSERT_TRUE(t.Handle(Pointer(InputEventType::PointerDown, 3, c + glm::vec2(0, -r))));
    // A quarter turn clockwise on screen steers right by 90 degrees.
    for (int k = 1; k <= 9; ++k) {
        const float a = 0.1745f * static_cast<float>(k);
        t.Handle(Pointer(InputEventType::PointerMove, 3, c + glm::vec2(std::sin(a), -std::cos(a)) * r));
    }
    EXPECT_NEAR(t.wheelAngle(), 90.0f, 1.0f);
    EXPECT_NEAR(t.steer(), 90.0f / TouchDriver::kWheelLock, 0.01f);
    // Further round than the lock: it stops there.
    for (int k = 10; k <= 30; ++k) {
        const float a = 0.1745f * static_cast<float>(k);
        t.Handle(Pointer(InputEventType::PointerMove, 3, c + glm::vec2(std::sin(a), -std::cos(a)) * r));
    }
    EXPECT_FLOAT_EQ(t.wheelAngle(), TouchDriver::kWheelLock);
    t.Update(1.0);
    EXPECT_FLOAT_EQ(t.wheelAngle(), TouchDriver::kWheelLock) << "a held wheel springs back";
    EXPECT_TRUE(t.Handle(Pointer(InputEventType::PointerUp, 3, c)));
    for (int i = 0; i < 30; ++i) t.Update(1.0 / 60);
    EXPECT_EQ(t.wheelAngle(), 0.0f);
    EXPECT_FALSE(t.active());
}

TEST(TouchDriverTest, FingersKeepTheirControlsAndACancelLetsGo) {
    TouchDriver t;
    t.Arrange({1280, 720}, 1.0f, {}, MobileController::TouchScreen);
    EXPECT_FALSE(t.Handle(Pointer(InputEventType::PointerDown, 1, {640, 100}))) << "a tap off the controls is the UI's";
    ASSERT_TRUE(t.Handle(Pointer(InputEventType::PointerDown, 1, t.rect(TouchControl::Gas).center())));
    ASSERT_TRUE(t.Handle(Pointer(InputEventType::PointerDown, 2, t.rect(TouchControl::Left).center())));
    // The gas finger slides off its pedal: it still holds the gas.
    EXPECT_TRUE(t.Handle(Pointer(InputEventType::PointerMove, 1, {640, 360})));
    kits::VehicleInput in = t.CommandFor(20);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, -1.0f);
    t.Handle(Pointer(InputEventType::PointerCancel, 2, {0, 0}));
    in = t.CommandFor(20);
    EXPECT_EQ(in.steer, 0.0f);
    EXPECT_EQ(in.throttle, 1.0f);
    // The brake at a stand backs up, as the keyboard's does.
    t.Handle(Pointer(InputEventType::PointerUp, 1, {0, 0}));
    t.Handle(Pointer(InputEventType::PointerDown, 4, t.rect(TouchControl::Brake).center()));
    in = t.CommandFor(0);
    EXPECT_TRUE(in.reverse);
}

TEST(TouchDriverTest, TiltSteersFromTheRecentredPose) {
    TouchDriver t;
    t.Arrange({1280, 720}, 1.0f, {}, MobileController::Gyro);
    t.SetTilt(10);
    EXPECT_NEAR(t.steer(), 10 / TouchDriver::kTiltFull, 1e-4);
    ASSERT_TRUE(t.Handle(Pointer(InputEventType::PointerDown, 5, t.rect(TouchControl::Recenter).center())));
    EXPECT_EQ(t.steer(), 0.0f);
    t.SetTilt(10 - 2 * TouchDriver::kTiltFull);
    EXPECT_EQ(t.steer(), -1.0f);
}

}  // namespace
