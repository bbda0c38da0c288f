// Touch driving through the real event path: SDL finger events pushed into an offscreen window's
// queue, read back by the window, handled by the window controls, and the level's truck moves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <optional>

#include "app/DrivingHud.h"
#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "game/GameBindings.h"
#include "game/core/ControlType.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/TutorialHints.h"
#include "kits/nav/FullMap.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TouchWindowFixture.h"

namespace {

using kits::TouchControl;

class TouchDrivingTest : public testing_support::TouchWindowFixture {
protected:
    void SetUp() override {
        TouchWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        e.RunFor(2.0);
        // Out of the way of the controls: close the first checkpoint message.
        if (engine::Component* c = e.FindComponentByType("CheckpointMngr"))
            e.CallOperation(*c, "HideCheckpointMessage");
        Frame();
        ASSERT_TRUE(controls.touchShown()) << "the driving controls are not up";
    }

    kits::VehicleController& Truck() {
        auto& manager = kits::VehicleSceneManager::Of(e);
        kits::VehicleController* v = manager.activePlayerVehicle.Get();
        EXPECT_NE(v, nullptr);
        return *v;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    glm::vec2 At(TouchControl c) const { return controls.touch().rect(c).center(); }

    /// Steers right with finger `id` as the control mode does: the wheel's rim dragged round, the
    /// right button held, or (tilt) the mouse's place standing in for the device's angle.
    void SteerRight(SDL_FingerID id) {
        if (GetParam() == 0) {
            const engine::UiRect& w = controls.touch().rect(TouchControl::Wheel);
            const glm::vec2 c = w.center();
            const float r = w.w * 0.4f;
            Finger(SDL_FINGERDOWN, id, c + glm::vec2(0, -r));
            for (int k = 1; k <= 6; ++k) {
                const float a = glm::radians(20.0f * static_cast<float>(k));
                Finger(SDL_FINGERMOTION, id, c + glm::vec2(std::sin(a), -std::cos(a)) * r);
                Frame();
            }
        } else if (GetParam() == 1) {
            Finger(SDL_FINGERDOWN, id, At(TouchControl::Right));
        } else {
            engine::InputEvent hover;
            hover.type = engine::InputEventType::PointerMove;
            hover.position = {static_cast<float>(size.x) * 0.95f, static_cast<float>(size.y) * 0.5f};
            controls.Handle(hover, layout);
        }
    }
};

float Yaw(const kits::VehicleController& v) {
    const glm::vec3 f = v.gameObject().rotation() * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z) * 57.2958f;
}

TEST_P(TouchDrivingTest, GasWithOneFingerWhileAnotherSteersAndLiftingOneKeepsTheOther) {
    kits::VehicleController& truck = Truck();
    const float yaw0 = Yaw(truck);
    Finger(SDL_FINGERDOWN, 7, At(TouchControl::Gas));
    Frames(150);
    EXPECT_GT(truck.speed, 5.0f) << "the gas pedal does not drive";

    // A second finger steers right while the first keeps the gas down.
    const int mode = GetParam();
    SteerRight(9);
    if (mode == 0) {
        EXPECT_GT(controls.touch().wheelAngle(), 90.0f);
    }
    Frames(120);
    EXPECT_GT(truck.input.steer, 0.5f);
    EXPECT_GT(truck.input.throttle, 0.5f) << "steering let go of the gas";
    EXPECT_GT(std::abs(Yaw(truck) - yaw0), 5.0f) << "the truck did not turn";

    // Lift the gas finger: the steering stays, the throttle goes.
    Finger(SDL_FINGERUP, 7, At(TouchControl::Gas));
    Frames(2);
    EXPECT_EQ(truck.input.throttle, 0.0f);
    EXPECT_GT(truck.input.steer, 0.5f);

    // Lift the steering finger too: the wheel springs back.
    if (mode != 2) {
        Finger(SDL_FINGERUP, 9, {0, 0});
        Frames(60);
        EXPECT_NEAR(truck.input.steer, 0.0f, 0.01f);
    }
}

// A tap on the minimap opens the full map and the level stands still under it; the next tap, on a
// pedal even, only closes it, and the level goes on.
TEST_P(TouchDrivingTest, ATapOnTheMinimapOpensTheFullMapAndAnyTapClosesIt) {
    const auto* map = dynamic_cast<kits::FullMap*>(e.FindComponentByType(kits::FullMap::kTypeName));
    ASSERT_NE(map, nullptr);
    const std::optional<engine::UiRect> minimap = app::DrivingHud::MinimapRect(e, layout, &controls.touch());
    ASSERT_TRUE(minimap) << "the minimap is drawn";
    Finger(SDL_FINGERDOWN, 1, minimap->center());
    Finger(SDL_FINGERUP, 1, minimap->center());
    Frame();
    ASSERT_TRUE(map->shown());
    EXPECT_EQ(e.time().timeScale(), 0.0);
    const glm::vec3 before = Truck().gameObject().position();
    Finger(SDL_FINGERDOWN, 2, At(TouchControl::Gas));
    Frames(30);
    EXPECT_FALSE(map->shown()) << "any tap closes it";
    EXPECT_EQ(e.time().timeScale(), 1.0);
    EXPECT_FALSE(controls.touch().held(TouchControl::Gas)) << "the closing tap is not a press on the pedal";
    EXPECT_LT(glm::distance(Truck().gameObject().position(), before), 0.2f);
    Finger(SDL_FINGERUP, 2, At(TouchControl::Gas));
    Frame();
}

// The first drive's hint card points at what it names: a ring round the gas pedal, then round the
// steering of the mode, none for the route line (it lies in the world), then round the minimap.
TEST_P(TouchDrivingTest, TheFirstDrivesHintsRingTheControlTheyName) {
    using Step = game::TutorialHints::Step;
    const auto* hints = dynamic_cast<game::TutorialHints*>(e.FindComponentByType(game::TutorialHints::kTypeName));
    ASSERT_NE(hints, nullptr);
    auto ringed = [&] { return app::DrivingHud::HintTarget(e, layout, &controls.touch()); };
    auto runUntil = [&](Step step) {
        for (int i = 0; i < 60 * 30 && hints->step() != step; ++i) Frame();
        return hints->step() == step;
    };
    Frames(5);
    ASSERT_EQ(hints->step(), Step::Gas);
    std::optional<engine::UiRect> ring = ringed();
    ASSERT_TRUE(ring) << "the gas hint points nowhere";
    EXPECT_TRUE(ring->Contains(At(TouchControl::Gas)));
    EXPECT_FALSE(ring->Contains(At(TouchControl::Brake)));

    Finger(SDL_FINGERDOWN, 7, At(TouchControl::Gas));
    ASSERT_TRUE(runUntil(Step::Steer));
    ring = ringed();
    ASSERT_TRUE(ring) << "the steering hint points nowhere";
    EXPECT_FALSE(ring->Contains(At(TouchControl::Gas)));
    switch (GetParam()) {
        case 0:
            EXPECT_TRUE(ring->Contains(At(TouchControl::Wheel)));
            break;
        case 1:
            EXPECT_TRUE(ring->Contains(At(TouchControl::Left)) && ring->Contains(At(TouchControl::Right)));
            break;
        default:
            EXPECT_TRUE(ring->Contains(At(TouchControl::Recenter)));
    }

    SteerRight(9);
    ASSERT_TRUE(runUntil(Step::Route));
    EXPECT_FALSE(ringed()) << "the route line is in the world, not on the HUD";
    Finger(SDL_FINGERUP, 9, {0, 0});
    ASSERT_TRUE(runUntil(Step::Map));
    ring = ringed();
    ASSERT_TRUE(ring) << "the map hint points nowhere";
    if (const std::optional<engine::UiRect> minimap = app::DrivingHud::MinimapRect(e, layout, &controls.touch())) {
        EXPECT_TRUE(ring->Contains(minimap->center()));
    }
    Finger(SDL_FINGERUP, 7, At(TouchControl::Gas));
    Frame();
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchDrivingTest, ::testing::Values(0, 1, 2),
                         testing_support::ControlModeName);

// The turn sign over the steering keeps clear of every button and card of the screen (the pause
// button over it on a short one above all) on phones upright and sideways, in every control mode
// and left-handed, and stays inside the safe area. No window needed: the layout is laid out for
// each screen in turn.
TEST(TurnSignPlaceTest, TheTurnSignTouchesNoButtonOnAnyPhone) {
    struct Screen {
        glm::ivec2 size;
        float dpi;
        float inset;
    };
    const Screen screens[] = {{{800, 360}, 160, 0}, {{2400, 1080}, 400, 24}, {{720, 1280}, 400, 24}, {{1280, 720}, 160, 0}};
    for (const int mode : {0, 1, 2})
        for (const bool leftHanded : {false, true}) {
            testing_support::TempFolder folder;
            engine::Engine e{engine::EngineConfig{folder.path(), true}};
            game::Boot(e);
            e.store().SetInt("ControlType", mode);
            e.store().SetInt("LeftHanded", leftHanded ? 1 : 0);
            e.LoadSceneNow("GameMenu");
            e.RunFor(2.0);
            if (engine::Component* c = e.FindComponentByType("CheckpointMngr")) e.CallOperation(*c, "HideCheckpointMessage");
            e.RunFor(0.5);
            for (const Screen& screen : screens) {
                SCOPED_TRACE(::testing::Message() << screen.size.x << "x" << screen.size.y << " mode " << mode
                                                  << (leftHanded ? " left-handed" : ""));
                engine::CanvasLayout layout;
                layout.SetScreen(screen.dpi, {screen.inset, screen.inset, screen.inset, screen.inset});
                layout.Update(e, glm::vec2(screen.size));
                const std::optional<engine::UiRect> sign = app::DrivingHud::TurnSignRect(e, layout, nullptr, screen.size);
                if (!sign) continue;  // upright it made way for the read-outs
                EXPECT_GE(sign->y, screen.inset - 0.5f);
                EXPECT_GE(sign->x, screen.inset - 0.5f);
                EXPECT_LE(sign->x + sign->w, static_cast<float>(screen.size.x) - screen.inset + 0.5f);
                const float area = static_cast<float>(screen.size.x) * static_cast<float>(screen.size.y);
                size_t buttons = 0;
                for (const engine::UiElement& el : layout.elements()) {
                    if (el.rect.w * el.rect.h > 0.25f * area) continue;  // a panel behind the screen
                    ++buttons;
                    const engine::GameObject* o = el.object.Get();
                    EXPECT_FALSE(el.rect.x < sign->x + sign->w && sign->x < el.rect.x + el.rect.w &&
                                 el.rect.y < sign->y + sign->h && sign->y < el.rect.y + el.rect.h)
                        << "on " << (o != nullptr ? o->name() : std::string("?"));
                }
                EXPECT_GT(buttons, 0u) << "the driving screen's buttons are laid out";
            }
        }
}


// Upright the radio, music and horn controls wait behind one button: a tap opens them, a tap on the
// button or on one of them (the horn) shuts them again, and so do a few seconds without a tap; the
// speedometer and the map stay drawn while the drawer is shut. Sideways the five are drawn on their
// own and the button is not. Taps go through the window controls, as a finger's would.
TEST(SoundDrawerTouchTest, UprightTheDrawerOpensAndClosesByTouch) {
    const glm::vec2 upright{720, 1280}, sideways{2400, 1080};
    const char* const kFive[] = {"HornButton", "MusicButton", "PreviousButton", "NextButton", "StationButton"};
    for (const int mode : {0, 1, 2})
        for (const bool leftHanded : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << (leftHanded ? " left-handed" : ""));
            testing_support::TempFolder folder;
            engine::Engine e{engine::EngineConfig{folder.path(), true}};
            game::Boot(e);
            e.store().SetInt("ControlType", mode);
            e.store().SetInt("LeftHanded", leftHanded ? 1 : 0);
            e.LoadSceneNow("GameMenu");
            e.RunFor(2.0);
            if (engine::Component* c = e.FindComponentByType("CheckpointMngr")) e.CallOperation(*c, "HideCheckpointMessage");
            e.RunFor(0.5);
            app::WindowControls controls{e};
            engine::CanvasLayout layout;
            layout.SetScreen(400, {24, 24, 24, 24});
            glm::vec2 screen = upright;
            auto frame = [&] {
                layout.Update(e, screen);
                controls.BeginFrame(layout, 1.0 / 60);
                e.RunFrame(1.0 / 60);
                layout.Update(e, screen);
            };
            auto tap = [&](const char* name) {
                const engine::Button* b = layout.FindDrawnButton(name);
                if (b == nullptr) return false;
                glm::vec2 at{-1.0f};
                for (const engine::UiElement& el : layout.elements())
                    if (el.object.Get() == &b->gameObject() && !el.backdrop) at = el.rect.center();
                engine::InputEvent ev;
                ev.pointer = 3;
                ev.position = at;
                ev.type = engine::InputEventType::PointerDown;
                controls.Handle(ev, layout);
                ev.type = engine::InputEventType::PointerUp;
                controls.Handle(ev, layout);
                frame();
                return true;
            };
            auto shown = [&] {
                int n = 0;
                for (const char* name : kFive) n += layout.FindDrawnButton(name) != nullptr ? 1 : 0;
                return n;
            };
            frame();
            EXPECT_EQ(shown(), 0) << "the drawer starts shut";
            EXPECT_TRUE(app::DrivingHud::MinimapRect(e, layout, nullptr)) << "upright the map is not drawn";
            EXPECT_FALSE(layout.yielded()) << "upright the speedometer is not drawn";

            ASSERT_TRUE(tap("SoundDrawerButton")) << "upright the drawer's button is not drawn";
            EXPECT_EQ(shown(), 5) << "a tap on the button opens the drawer";
            ASSERT_TRUE(tap("SoundDrawerButton"));
            EXPECT_EQ(shown(), 0) << "a second tap shuts it";

            ASSERT_TRUE(tap("SoundDrawerButton"));
            ASSERT_TRUE(tap("HornButton")) << "the horn is not drawn in the open drawer";
            EXPECT_EQ(shown(), 0) << "using a control shuts the drawer";

            ASSERT_TRUE(tap("SoundDrawerButton"));
            for (int i = 0; i < 60 * 2; ++i) frame();
            EXPECT_EQ(shown(), 5) << "the drawer shut while still in use";
            for (int i = 0; i < 60 * 4; ++i) frame();
            EXPECT_EQ(shown(), 0) << "left alone, the drawer does not shut by itself";
            EXPECT_TRUE(app::DrivingHud::MinimapRect(e, layout, nullptr)) << "the map does not come back";

            screen = sideways;
            frame();
            EXPECT_EQ(shown(), 5) << "sideways the strip is not drawn";
            EXPECT_EQ(layout.FindDrawnButton("SoundDrawerButton"), nullptr) << "sideways the drawer's button shows";
        }
}

}  // namespace
