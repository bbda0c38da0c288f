#include <gtest/gtest.h>

#include "app/JoystickOnScreen.h"
#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/UiRole.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectLayout.h"
#include "kits/input/Joystick.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;

/// Stands in for the game's sound manager: a component whose type binds "HornButton".
class Horn : public engine::Component {
public:
    std::string_view TypeName() const override { return "Horn"; }
    void HornButton() { ++honks; }
    int honks = 0;
};

/// Two buttons side by side and a pause/resume pair, as a player's screen would have them.
class WindowControlsTest : public ::testing::Test {
protected:
    WindowControlsTest() {
        e.SetBuildOrder({{"UI", [this](engine::Scene& s) {
                              engine::GameObject& canvas = s.CreateObject("Canvas");
                              left = &AddButton(canvas, "Left", {0.25f, 0.5f}, leftClicks);
                              AddButton(canvas, "Right", {0.75f, 0.5f}, rightClicks);
                              pause = &AddButton(canvas, "PauseButton", {0.9f, 0.9f}, pauseClicks);
                              resume = &AddButton(canvas, "ResumeButton", {0.5f, 0.9f}, resumeClicks);
                              resume->gameObject().SetActive(false);
                              truck = &s.CreateObject("Truck").AddComponent<kits::VehicleController>();
                          }}});
        e.LoadSceneNow("UI");
        layout.Update(e, {1280, 720});
    }

    engine::Button& AddButton(engine::GameObject& parent, const char* name, glm::vec2 anchor, int& clicks) {
        engine::GameObject& g = parent.CreateChild(name);
        auto& b = g.AddComponent<engine::Button>();
        b.AddListener([&clicks] { ++clicks; });
        g.AddComponent<engine::RectLayout>().Pin(anchor, {200, 80});
        return b;
    }

    static InputEvent Pointer(InputEventType type, glm::vec2 at, glm::vec2 delta = {0, 0}) {
        InputEvent ev;
        ev.type = type;
        ev.position = at;
        ev.delta = delta;
        return ev;
    }
    static InputEvent KeyEvent(InputEventType type, engine::Key key) {
        InputEvent ev;
        ev.type = type;
        ev.key = key;
        return ev;
    }

    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::CanvasLayout layout;
    app::WindowControls controls{e};
    int leftClicks = 0, rightClicks = 0, pauseClicks = 0, resumeClicks = 0;
    engine::Button* resume = nullptr;
    kits::VehicleController* truck = nullptr;
    engine::Button* left = nullptr;
    engine::Button* pause = nullptr;
};

TEST_F(WindowControlsTest, ATapClicksOnlyWhenPressedAndReleasedOnTheSameButton) {
    const glm::vec2 onLeft{320, 360}, onRight{960, 360};
    controls.Handle(Pointer(InputEventType::PointerDown, onLeft), layout);
    EXPECT_EQ(leftClicks, 0);  // nothing until the finger lifts
    controls.Handle(Pointer(InputEventType::PointerUp, onLeft), layout);
    EXPECT_EQ(leftClicks, 1);

    // Slid off onto another button: neither is clicked, as on a phone.
    controls.Handle(Pointer(InputEventType::PointerDown, onLeft), layout);
    controls.Handle(Pointer(InputEventType::PointerUp, onRight), layout);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);

    // A button that stops being interactable while held does nothing on release.
    controls.Handle(Pointer(InputEventType::PointerDown, onLeft), layout);
    left->interactable = false;
    controls.Handle(Pointer(InputEventType::PointerUp, onLeft), layout);
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(WindowControlsTest, DraggingSetsTheMouseAxesForOneFrame) {
    engine::Input& input = engine::Input::Of(e);
    // Moving without a button held is no drag.
    controls.Handle(Pointer(InputEventType::PointerMove, {600, 300}, {50, 0}), layout);
    controls.BeginFrame(layout);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);

    controls.Handle(Pointer(InputEventType::PointerDown, {600, 300}), layout);
    controls.Handle(Pointer(InputEventType::PointerMove, {630, 290}, {30, -10}), layout);
    controls.Handle(Pointer(InputEventType::PointerMove, {650, 280}, {20, -10}), layout);
    controls.BeginFrame(layout);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f);  // 50 px at 0.1 per reference pixel
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 2.0f);  // up the screen is positive
    controls.BeginFrame(layout);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST_F(WindowControlsTest, EscapePausesOrResumesFocusLossReleasesKeysAndCloseEndsTheLoop) {
    controls.Handle(KeyEvent(InputEventType::KeyDown, engine::Key::Escape), layout);
    controls.Handle(KeyEvent(InputEventType::KeyUp, engine::Key::Escape), layout);
    EXPECT_EQ(pauseClicks, 1);
    // With the pause panel open Esc resumes, even while the pause button is still shown.
    resume->gameObject().SetActive(true);
    layout.Update(e, {1280, 720});
    controls.Handle(KeyEvent(InputEventType::KeyDown, engine::Key::Escape), layout);
    EXPECT_EQ(resumeClicks, 1);
    EXPECT_EQ(pauseClicks, 1);
    resume->gameObject().SetActive(false);
    pause->gameObject().SetActive(false);
    layout.Update(e, {1280, 720});
    controls.Handle(KeyEvent(InputEventType::KeyDown, engine::Key::Escape), layout);
    EXPECT_EQ(pauseClicks, 1);  // not drawn, not clicked
    EXPECT_EQ(resumeClicks, 1);

    EXPECT_TRUE(controls.Handle(KeyEvent(InputEventType::KeyDown, engine::Key::W), layout));
    EXPECT_TRUE(controls.driver().held(kits::DriveControl::Throttle));
    // Focus goes to another window: the key's release will never come, so it counts as released.
    InputEvent blur;
    blur.type = InputEventType::FocusLost;
    controls.Handle(blur, layout);
    EXPECT_FALSE(controls.driver().anyHeld());
    InputEvent quit;
    quit.type = InputEventType::Quit;
    EXPECT_FALSE(controls.Handle(quit, layout));
}

TEST_F(WindowControlsTest, HSoundsTheHornThroughTheBoundOperationAndDoesNothingWithoutOne) {
    // No type binds a horn yet: H is harmless.
    controls.Handle(KeyEvent(InputEventType::KeyDown, engine::Key::H), layout);
    e.bindings().Type("Horn").Op("HornButton", &Horn::HornButton);
    Horn* horn = nullptr;
    e.Build([&] { horn = &e.CreateObject("Sound").AddComponent<Horn>(); });
    controls.Handle(KeyEvent(InputEventType::KeyDown, engine::Key::H), layout);
    controls.Handle(KeyEvent(InputEventType::KeyUp, engine::Key::H), layout);
    EXPECT_EQ(horn->honks, 1);  // once per press, not on release
}

TEST_F(WindowControlsTest, KeysDriveThePlayerVehicleOnlyWhileItMayBeControlled) {
    auto key = [&](engine::Key k, bool down) {
        controls.Handle(KeyEvent(down ? InputEventType::KeyDown : InputEventType::KeyUp, k), layout);
    };
    key(engine::Key::Up, true);
    key(engine::Key::A, true);
    controls.BeginFrame(layout);
    EXPECT_FLOAT_EQ(truck->input.throttle, 1.0f);
    EXPECT_FLOAT_EQ(truck->input.steer, -1.0f);

    // Letting go hands back an idle input once; after that the keyboard leaves the input alone, so
    // another source (the touch pedals, the autopilot) can drive.
    key(engine::Key::Up, false);
    key(engine::Key::A, false);
    controls.BeginFrame(layout);
    EXPECT_FLOAT_EQ(truck->input.throttle, 0.0f);
    EXPECT_FLOAT_EQ(truck->input.steer, 0.0f);
    truck->input.throttle = 0.6f;
    controls.BeginFrame(layout);
    EXPECT_FLOAT_EQ(truck->input.throttle, 0.6f);

    // A zone has taken control away: the keys change nothing.
    truck->canControl = false;
    truck->input = {};
    key(engine::Key::W, true);
    controls.BeginFrame(layout);
    EXPECT_FLOAT_EQ(truck->input.throttle, 0.0f);
    truck->canControl = true;
    controls.BeginFrame(layout);
    EXPECT_FLOAT_EQ(truck->input.throttle, 1.0f);
}

}  // namespace

namespace {

/// The cow level's screen: an on-screen joystick showing, and a truck that the keys must leave alone.
class WindowJoystickTest : public ::testing::Test {
protected:
    WindowJoystickTest() {
        e.SetBuildOrder({{"Yard", [this](engine::Scene& s) {
                              stick = &s.CreateObject("CanvesJoystick").CreateChild("Joystick").AddComponent<kits::Joystick>();
                              truck = &s.CreateObject("Truck").AddComponent<kits::VehicleController>();
                          }}});
        e.LoadSceneNow("Yard");
        layout.Update(e, {1280, 720});
    }
    static InputEvent Pointer(InputEventType type, glm::vec2 at) {
        InputEvent ev;
        ev.type = type;
        ev.position = at;
        return ev;
    }
    static InputEvent KeyEvent(InputEventType type, engine::Key key) {
        InputEvent ev;
        ev.type = type;
        ev.key = key;
        return ev;
    }
    /// The ring's centre in window pixels (a 1280×720 window: one pixel a canvas unit).
    glm::vec2 Centre() const { return {stick->fromBottomLeft.x, 720.0f - stick->fromBottomLeft.y}; }

    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::CanvasLayout layout;
    app::WindowControls controls{e};
    kits::Joystick* stick = nullptr;
    kits::VehicleController* truck = nullptr;
};

TEST_F(WindowJoystickTest, TheKnobFollowsTheFingerWithinItsRingAndSpringsBack) {
    controls.Handle(Pointer(InputEventType::PointerDown, Centre() + glm::vec2(55, 0)), layout);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
    // Up on the screen is up on the stick; past the ring the knob stays on it.
    controls.Handle(Pointer(InputEventType::PointerMove, Centre() + glm::vec2(0, -500)), layout);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(stick->knobOffset()), stick->radius, 1e-3f);
    controls.Handle(Pointer(InputEventType::PointerUp, Centre() + glm::vec2(0, -500)), layout);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    // A press away from the ring does not take it.
    controls.Handle(Pointer(InputEventType::PointerDown, {900, 200}), layout);
    controls.Handle(Pointer(InputEventType::PointerMove, {950, 200}), layout);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(WindowJoystickTest, OnANarrowScreenTheStickIsShownSmallerAndAFingerOnWhatIsShownWorksIt) {
    // An upright 400-dpi phone: the canvas is a third as wide as the reference one.
    engine::CanvasLayout upright;
    upright.SetScreen(400, {24, 24, 24, 24});
    const glm::vec2 window{720, 1280};
    upright.Update(e, window);
    const app::JoystickOnScreen at = app::JoystickOnScreen::Of(*stick, upright);
    const float reach = at.ringRadius * 1.35f;
    EXPECT_LE(2 * reach, kits::Joystick::kMostOfShortSide * (window.x - 48) + 1.0f) << "the ring crowds the screen";
    EXPECT_GE(at.centre.x - reach, 24.0f - 0.5f);
    EXPECT_LE(at.centre.y + reach, window.y - 24.0f + 0.5f);
    // What the layout keeps clear is the ring as drawn.
    bool kept = false;
    for (const engine::UiRect& r : upright.reservedAreas())
        kept = kept || (std::abs(r.center().x - at.centre.x) < 1 && std::abs(r.center().y - at.centre.y) < 1 &&
                        std::abs(r.w - 2 * reach) < 1);
    EXPECT_TRUE(kept) << "the kept-clear area is not the ring shown";
    // Half-way to the drawn ring's edge is half the stick; the drawn edge is all of it.
    controls.Handle(Pointer(InputEventType::PointerDown, at.centre + glm::vec2(at.ringRadius * 0.5f, 0)), upright);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    controls.Handle(Pointer(InputEventType::PointerMove, at.centre - glm::vec2(0, at.ringRadius)), upright);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(stick->knobOffset() * at.scale), at.ringRadius, 0.5f);
    controls.Handle(Pointer(InputEventType::PointerUp, at.centre), upright);
    // Just outside the thumb's margin round the drawn ring the press is not the stick's.
    controls.Handle(Pointer(InputEventType::PointerDown, at.centre + glm::vec2(reach + 4, 0)), upright);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    // The reference screen keeps the stick at its own size.
    EXPECT_FLOAT_EQ(stick->FitScale(layout.canvasSize()), 1.0f);
}

TEST_F(WindowJoystickTest, CardsKeepOffTheRingAndAVeilOverItTakesThePress) {
    // The checkpoint card placed where the ring is: the layout moves it off the ring.
    engine::GameObject& card = e.CreateObject("Messages").CreateChild("CheckpointPanel");
    card.AddComponent<engine::UiRole>();
    card.AddComponent<engine::RectLayout>().Pin({0, 0}, {300, 300}, {60, 40});
    card.CreateChild("Message").AddComponent<engine::Text>().text = "Walk the cows into the truck";
    layout.Update(e, {1280, 720});
    const engine::UiElement* drawn = nullptr;
    for (const engine::UiElement& el : layout.elements())
        if (el.backdrop && el.object.Get() == &card) drawn = &el;
    ASSERT_NE(drawn, nullptr);
    const float reach = stick->radius * 1.35f;
    const glm::vec2 c = Centre();
    const bool apart = drawn->rect.x >= c.x + reach || drawn->rect.x + drawn->rect.w <= c.x - reach ||
                       drawn->rect.y >= c.y + reach || drawn->rect.y + drawn->rect.h <= c.y - reach;
    EXPECT_TRUE(apart) << "the card was left over the joystick on a screen with room beside it";
    // Under a modal panel's veil (the pause panel) a press on the ring is the veil's.
    engine::GameObject& pause = e.CreateObject("Canvas").CreateChild("PausePanel");
    pause.AddComponent<engine::ModalPanel>();
    pause.CreateChild("Resume").AddComponent<engine::Button>();
    layout.Update(e, {1280, 720});
    controls.Handle(Pointer(InputEventType::PointerDown, c + glm::vec2(55, 0)), layout);
    EXPECT_EQ(stick->Horizontal(), 0.0f) << "a press on the veil reached the joystick under it";
    pause.SetActive(false);
    layout.Update(e, {1280, 720});
    controls.Handle(Pointer(InputEventType::PointerUp, c + glm::vec2(55, 0)), layout);
    controls.Handle(Pointer(InputEventType::PointerDown, c + glm::vec2(55, 0)), layout);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
}

TEST_F(WindowJoystickTest, WhileTheJoystickShowsTheKeysPushItInsteadOfDriving) {
    truck->canControl = true;
    controls.Handle(KeyEvent(InputEventType::KeyDown, engine::Key::S), layout);
    controls.Handle(KeyEvent(InputEventType::KeyDown, engine::Key::Right), layout);
    controls.BeginFrame(layout);
    EXPECT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_EQ(stick->Vertical(), -1.0f);
    EXPECT_EQ(truck->input.throttle, 0.0f);
    EXPECT_LE(glm::length(stick->knobOffset()), stick->radius + 1e-3f);
    controls.Handle(KeyEvent(InputEventType::KeyUp, engine::Key::S), layout);
    controls.Handle(KeyEvent(InputEventType::KeyUp, engine::Key::Right), layout);
    controls.BeginFrame(layout);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    // Once the joystick canvas is hidden the same keys drive again.
    stick->gameObject().parent()->SetActive(false);
    controls.Handle(KeyEvent(InputEventType::KeyDown, engine::Key::W), layout);
    controls.BeginFrame(layout);
    EXPECT_FLOAT_EQ(truck->input.throttle, 1.0f);
}

}  // namespace
