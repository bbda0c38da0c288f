/*
 * Checks the menu's smaller widgets: a stepper that moves a scrollbar between fixed stops, a reset
 * that puts a bar at one end, a popup, and a view turned by dragging. Most are placed on bare
 * objects in a plain scene, while the popup and the garage camera come from the built menu.
 * Stepping and turning happen in the frame update, so a test calls a method or sets an input axis
 * and then runs frames. The stepper's index and the bar's value are separate state, and a test
 * that starts from a given stop sets both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Scrollbar.h"
#include "game/menu/PopUpMngr.h"
#include "game/menu/RotateCamera.h"
#include "game/menu/ScrollReset.h"
#include "game/menu/ScrollbarIncrementer.h"
#include "tests/game/menu/MenuTestSupport.h"

namespace game::test {
namespace {

class StepControlTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        e.LoadSceneNow("FreeMode");  // any scene to hold the widgets
        engine::GameObject& list = e.CreateObject("List");
        bar = &list.AddComponent<engine::Scrollbar>();
        step = &list.AddComponent<ScrollbarIncrementer>();
        // The stepper has no bar of its own, so the target is set before the first frame runs.
        step->Target = *bar;
        e.RunFrame();
    }
    engine::Scrollbar* bar = nullptr;
    ScrollbarIncrementer* step = nullptr;
};

// With the default step one frame covers the whole gap, from 0 to 0.146. Arriving moves the index
// and clears the flag, so a further frame changes nothing. Increment sets the request, and the
// lower-case increment reads it.
TEST_F(StepControlTest, DefaultStepReachesTheNextStopInOneFrame) {
    step->Increment();
    e.RunFrame();
    EXPECT_NEAR(bar->value(), 0.146f, 1e-6);
    EXPECT_EQ(step->index, 1);
    EXPECT_FALSE(step->increment());
    e.RunFrame();
    EXPECT_EQ(step->index, 1) << "one tap, one stop";
    step->Decrement();
    e.RunFrame();
    EXPECT_NEAR(bar->value(), 0.0f, 1e-6);
    EXPECT_EQ(step->index, 0);
}

TEST_F(StepControlTest, EndStopsIgnoreTheButtonThatLeadsOut) {
    step->Decrement();
    e.RunFor(0.2);
    EXPECT_EQ(step->index, 0);
    EXPECT_EQ(bar->value(), 0.0f);
    EXPECT_TRUE(step->decrement()) << "the flag stays set at the end stop";
    step->index = 7;
    bar->SetValue(1.0f);
    // The backward request from the first part is still set when this call comes. Since the bar
    // must stay at 1.0, the newer press has to win over the older one.
    step->Increment();
    e.RunFor(0.2);
    EXPECT_EQ(step->index, 7);
    EXPECT_EQ(bar->value(), 1.0f);
    // An index outside the stops moves nothing either way.
    for (int index : {-1, 8, 40}) {
        // Stops have the indices 0 to 7, so -1 and 8 lie just outside. They must not be used to
        // look up a stop.
        step->index = index;
        step->Increment();
        e.RunFrame();
        step->Decrement();
        e.RunFrame();
        EXPECT_EQ(step->index, index);
    }
}

TEST_F(StepControlTest, StepBelowOneClosesTheSameFractionOfTheGapEachFrame) {
    step->Step = 0.5f;
    step->Increment();
    float previousGap = 0.146f;
    int frames = 0;
    // The limit of 100 frames keeps a stepper that never arrives from hanging the test.
    while (step->increment() && frames < 100) {
        e.RunFrame();
        ++frames;
        const float gap = 0.146f - bar->value();
        // The frame of arrival is left out, because the flag is already cleared by then. Until
        // then the gap goes 0.073, 0.0365, 0.01825, 0.009125, and the fifth frame brings it to
        // about 0.0046.
        if (step->increment()) {
            EXPECT_NEAR(gap, previousGap / 2, 1e-5) << frames;
        }
        previousGap = gap;
    }
    EXPECT_EQ(step->index, 1);
    // Arrival counts from within 0.006 of the stop, so the bar may come to rest slightly short of
    // it.
    EXPECT_GE(bar->value(), 0.146f - 0.006f);
    EXPECT_EQ(frames, 5);  // 0.146 / 2^5 < 0.006 <= 0.146 / 2^4
}

// A step of zero or less can't close the gap, so the request would stay set for good.
// RemoveMovement clears both directions, which also gives the second pass a clean start.
TEST_F(StepControlTest, StepOfZeroOrLessNeverMovesUntilCancelled) {
    for (float s : {0.0f, -2.0f}) {
        step->Step = s;
        step->Increment();
        e.RunFor(0.5);
        EXPECT_EQ(bar->value(), 0.0f);
        EXPECT_EQ(step->index, 0);
        EXPECT_TRUE(step->increment());
        step->RemoveMovement();
        EXPECT_FALSE(step->increment());
        EXPECT_FALSE(step->decrement());
    }
}

TEST_F(StepControlTest, CalendarDaysScrollToTheirStop) {
    // The calendar brings claimable day d into view: index d - 2 and forward, or for day 1 index 1 and back.
    for (int day = 1; day <= 8; ++day) {
        // The bar is placed on the stop beside the wanted one, so a single step arrives. Day 5,
        // for example, starts at index 3 and ends at index 4. Day 1 has no stop before it and is
        // reached backwards from 0.146.
        bar->SetValue(day == 1 ? 0.146f : ScrollbarIncrementer::kStops[static_cast<size_t>(day - 2)]);
        if (day == 1) {
            step->index = 1;
            step->Decrement();
        } else {
            step->index = day - 2;
            step->Increment();
        }
        e.RunFrame();
        EXPECT_NEAR(bar->value(), ScrollbarIncrementer::kStops[static_cast<size_t>(day - 1)], 1e-6) << day;
        EXPECT_EQ(step->index, day - 1);
    }
    // The loop compares the bar with the same table the stepper uses, so one stop is also tied to
    // a plain number here.
    EXPECT_NEAR(ScrollbarIncrementer::kStops[4], 0.572f, 1e-6);
}

TEST_F(StepControlTest, ScrollResetPutsTheBarAtOneEveryTimeItsScreenShows) {
    engine::GameObject& screen = e.CreateObject("Screen");
    engine::GameObject& barObject = screen.CreateChild("Bar");
    auto& own = barObject.AddComponent<engine::Scrollbar>();
    barObject.AddComponent<ScrollReset>();
    auto& stepper = barObject.AddComponent<ScrollbarIncrementer>();
    stepper.index = 3;
    // A plain bar starts at 0, as the stepper tests show, so this 1 comes from adding the reset,
    // before any frame has run.
    EXPECT_EQ(own.value(), 1.0f);
    for (int shown = 0; shown < 2; ++shown) {
        own.SetValue(0.2f);
        // Switching the parent is enough: the bar's own flag never changes, but the bar becomes
        // active in the hierarchy again, and that triggers the reset. The stepper's index is left
        // at 3 although the bar has moved.
        screen.SetActive(false);
        screen.SetActive(true);
        EXPECT_EQ(own.value(), 1.0f);
        EXPECT_EQ(stepper.index, 3);
    }
}

TEST_F(MenuTest, PopupShowsItsContainer) {
    MenuMngr& menu = StartMenu();
    (void)menu;
    auto* popup = dynamic_cast<PopUpMngr*>(e.FindComponentByType("PopUpMngr"));
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(ActiveSelf(popup->container));
    // The container opens inside the call, without a frame in between.
    popup->ShowPopup();
    EXPECT_TRUE(Active(popup->container));
    EXPECT_FALSE(popup->heading->text.empty());
}

// The turning component sits on the camera object itself here, so its rotation can be read
// directly from that object.
class RotateCameraTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        e.LoadSceneNow("FreeMode");
        engine::GameObject& cameraObject = e.CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<engine::Camera>();
        turner = &cameraObject.AddComponent<RotateCamera>();
        view = &cameraObject;
        e.RunFrame();
    }
    float YawDegrees() const { return engine::YawDegrees(view->rotation()); }
    // Takes the angle from the height of the forward vector. Looking up makes y positive, and the
    // minus sign turns that into a negative pitch: y of about 0.174 reads as -10 degrees.
    float PitchDegrees() const { return glm::degrees(-std::asin((view->rotation() * glm::vec3(0, 0, 1)).y)); }

    RotateCamera* turner = nullptr;
    engine::GameObject* view = nullptr;
};

TEST_F(RotateCameraTest, HeadlessPointerLeavesTheViewAlone) {
    view->SetRotation(engine::EulerDegrees(10, 30, 0));
    e.RunFor(1);
    EXPECT_NEAR(YawDegrees(), 30.0f, 1e-3);
    EXPECT_NEAR(PitchDegrees(), 10.0f, 1e-3);
}

TEST_F(RotateCameraTest, DragTurnsBySpeedTimesFrameTime) {
    auto& input = engine::Input::Of(e);
    input.SetAxis("Mouse X", 0.5f);
    e.RunFor(1);  // 0.5 x 80 degrees per second for one second
    EXPECT_NEAR(YawDegrees(), 40.0f, 0.05);
    EXPECT_NEAR(PitchDegrees(), 0.0f, 1e-3);
    // Without the reset the sideways drag would go on turning the view while the pitch is
    // measured. The pitch then changes by 0.25 x 80 x 0.5 = 10 degrees.
    input.Reset();
    input.SetAxis("Mouse Y", 0.25f);
    e.RunFor(0.5);  // pointer up tilts the view up: negative pitch
    EXPECT_NEAR(PitchDegrees(), -10.0f, 0.05);
    EXPECT_NEAR(YawDegrees(), 40.0f, 0.05);
}

// One frame without any input is enough to remove the 25 degrees of roll. The view's right-hand
// axis has no height exactly when there is no roll.
TEST_F(RotateCameraTest, RollIsAlwaysDropped) {
    view->SetRotation(engine::EulerDegrees(0, 0, 25));
    e.RunFrame();
    const glm::vec3 right = view->rotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.y, 0.0f, 1e-5) << "the horizontal axis stays level";
}

/// The garage as built: dragging turns the pivot at the truck, and the camera, its child, goes round
/// the truck at the same distance, always looking at it.
TEST_F(MenuTest, DraggingInTheGarageOrbitsTheCameraRoundTheTruck) {
    MenuMngr& menu = StartMenu();
    menu.GotoVehicleSelection();
    e.RunFrame();
    engine::Camera* camera = engine::Camera::Main(e);
    ASSERT_NE(camera, nullptr);
    engine::GameObject* truck = e.Find("Hauler");
    ASSERT_NE(truck, nullptr);
    // The camera aims at a point 1.6 above the truck's origin, not at the origin.
    const glm::vec3 middle = truck->position() + glm::vec3(0, 1.6f, 0);
    // The product of two unit vectors is 1 when the camera looks straight at the point. The limit
    // of 0.999 allows about 2.6 degrees of error. The camera's position is read afresh at each
    // call.
    auto looksAtTheTruck = [&] {
        const engine::GameObject& view = camera->gameObject();
        const glm::vec3 toTruck = glm::normalize(middle - view.position());
        return glm::dot(view.forward(), toTruck);
    };
    const float distance = glm::length(camera->gameObject().position() - middle);
    EXPECT_GT(looksAtTheTruck(), 0.999f);
    const glm::vec3 before = camera->gameObject().position();

    auto& input = engine::Input::Of(e);
    input.SetAxis("Mouse X", 1.0f);
    e.RunFor(1);  // 80 degrees round
    input.Reset();
    e.RunFrame();
    EXPECT_GT(looksAtTheTruck(), 0.999f) << "the truck stays in the middle of the view";
    EXPECT_NEAR(glm::length(camera->gameObject().position() - middle), distance, 1e-3f);
    // On a level circle 80 degrees move the camera by 2 x sin 40, about 1.29 times the distance. A
    // camera looking down from above runs on a smaller circle, for which the limit of 0.9 leaves
    // room.
    EXPECT_GT(glm::length(camera->gameObject().position() - before), distance * 0.9f)
        << "the camera moved round";
}

}  // namespace
}  // namespace game::test
