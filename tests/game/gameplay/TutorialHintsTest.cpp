/*
 * Checks the driving hints of the first level: each one stays until the player has done what it
 * asks, and the set is shown once unless it is asked for again. Drive saves the level and control
 * type, loads the scene and clears the level's opening message. The tests then work the truck's
 * input directly and follow the hints' step through gas, steer, route, map, brake and done. The
 * saved kTutorialDone value links one play to the next, so tests that depend on it set it before
 * calling Drive.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/SaveKeys.h"
#include "game/gameplay/CheckpointMngr.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/TutorialHints.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSettings.h"
#include "tests/support/GameFixture.h"

namespace {

using game::TutorialHints;
using Step = TutorialHints::Step;
using kits::MobileController;

class TutorialHintsTest : public testing_support::GameFixture {
protected:
    /// Starts career level `level` in control mode `mode` and closes its first message.
    TutorialHints& Drive(int level, MobileController mode) {
        // The choices are stored before the scene loads, so that the level comes up with them. The
        // hints returned belong to that scene, which is why the tests take a new reference from
        // every Drive.
        store().SetInt(game::keys::kSelectedLevel, level);
        store().SetInt(game::keys::kUnlockedLevels, level);
        // The saved control type: 0 the wheel, 1 the buttons, 2 tilt.
        store().SetInt(game::keys::kControlType, mode == MobileController::SteeringWheel ? 0
                                                 : mode == MobileController::TouchScreen ? 1
                                                                                         : 2);
        Load("GameMenu");
        Run(3.0);
        auto* hints = static_cast<TutorialHints*>(e.FindComponentByType("TutorialHints"));
        EXPECT_FALSE(hints->card->activeSelf()) << "no hint over the level's first message";
        game::CheckpointMngr::instance->HideCheckpointMessage();
        Run(0.5);
        // Makes sure the saved number really led to the wanted control mode, or the wording checks
        // would test the wrong one.
        EXPECT_EQ(kits::VehicleSettings::Of(e).mobileController, mode);
        return *hints;
    }
    // Looked up at each call, because every Drive brings a new truck. The reference lets a test
    // hold a pedal simply by assigning to it.
    kits::VehicleInput& Pedals() {
        return game::GameMngr::instance->playerClone->GetComponent<kits::VehicleController>()->input;
    }
    /// Runs until the hints reach `step`, at most `seconds`.
    bool RunUntil(const TutorialHints& hints, Step step, double seconds) {
        // Looks every 0.1 s and stops at the first match, so 2.0 s means about 20 looks. The final
        // comparison tells a reached step from a timeout.
        for (double t = 0; t < seconds && hints.step() != step; t += 0.1) Run(0.1);
        return hints.step() == step;
    }
};

TEST_F(TutorialHintsTest, EachHintShowsUntilItsActionIsDoneInEveryControlMode) {
    struct Mode {
        MobileController mode;
        const char* steerWords;
    };
    const Mode modes[] = {{MobileController::TouchScreen, "arrow buttons"},
                          {MobileController::Gyro, "Tilt the phone"},
                          {MobileController::SteeringWheel, "Turn the wheel"}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(static_cast<int>(m.mode));
        // The round before ended with 1 saved, and with that the next mode would show no hints.
        store().SetInt(game::keys::kTutorialDone, 0);
        TutorialHints& hints = Drive(0, m.mode);
        ASSERT_TRUE(hints.card->activeSelf());
        EXPECT_NE(hints.text->text.find("GAS pedal"), std::string::npos) << hints.text->text;
        Run(2.0);
        EXPECT_EQ(hints.step(), Step::Gas) << "standing still does not count as driving";

        Pedals().throttle = 1.0f;
        ASSERT_TRUE(RunUntil(hints, Step::Steer, 2.0));
        EXPECT_NE(hints.text->text.find(m.steerWords), std::string::npos) << hints.text->text;
        Run(1.0);
        // The throttle is still held from the step before, so a second of driving straight must
        // not count as steering.
        EXPECT_EQ(hints.step(), Step::Steer) << "the gas alone does not steer";
        Pedals().steer = 0.6f;
        ASSERT_TRUE(RunUntil(hints, Step::Route, 2.0));
        // The wheel is let go so the truck does not keep circling while the next two hints run.
        // The throttle stays on for them.
        Pedals().steer = 0.0f;
        EXPECT_NE(hints.text->text.find("route line"), std::string::npos) << hints.text->text;
        // The route and the map are read while driving on.
        ASSERT_TRUE(RunUntil(hints, Step::Map, 30.0));
        EXPECT_NE(hints.text->text.find("map"), std::string::npos) << hints.text->text;
        ASSERT_TRUE(RunUntil(hints, Step::Brake, 30.0));
        EXPECT_NE(hints.text->text.find("BRAKE"), std::string::npos) << hints.text->text;
        EXPECT_TRUE(hints.card->activeSelf());
        Pedals().throttle = 0.0f;
        Pedals().brake = 1.0f;
        ASSERT_TRUE(RunUntil(hints, Step::Done, 2.0));
        // One more slice lets the card follow the step that has just changed.
        Run(0.1);
        EXPECT_FALSE(hints.card->activeSelf());
        EXPECT_EQ(store().GetInt(game::keys::kTutorialDone), 1);
    }
}

TEST_F(TutorialHintsTest, OnlyTheFirstPlayOfTheFirstLevelShowsThemUntilHowToPlayAsksAgain) {
    store().SetInt(game::keys::kTutorialDone, 0);
    // The tutorial is not marked as done here, so it is the level alone that keeps the hints away.
    EXPECT_EQ(Drive(1, MobileController::TouchScreen).step(), Step::Done) << "a later level teaches nothing";

    store().SetInt(game::keys::kTutorialDone, 1);  // as after a first play
    TutorialHints& again = Drive(0, MobileController::TouchScreen);
    // Gas would finish the first hint if one were running. The step must stay at Done.
    Pedals().throttle = 1.0f;
    Run(2.0);
    EXPECT_EQ(again.step(), Step::Done);
    EXPECT_FALSE(again.card->activeSelf());

    // How To Play's Show Hints button, in the menu.
    Load("Menu");
    Run(1.0);
    auto* replay = static_cast<TutorialHints*>(e.FindComponentByType("TutorialHints"));
    ASSERT_NE(replay, nullptr);
    // Replay is called by its name on the menu's own TutorialHints. It resets the saved value, and
    // the next start of level 0 picks that up.
    ASSERT_TRUE(e.CallOperation(*replay, "Replay", {}));
    EXPECT_EQ(store().GetInt(game::keys::kTutorialDone), 0);
    TutorialHints& shown = Drive(0, MobileController::SteeringWheel);
    EXPECT_EQ(shown.step(), Step::Gas);
    EXPECT_TRUE(shown.card->activeSelf());
}

TEST_F(TutorialHintsTest, AHintWaitsWhileTheRefillButtonIsUpAndCountsNothingMeanwhile) {
    store().SetInt(game::keys::kTutorialDone, 0);
    TutorialHints& hints = Drive(0, MobileController::TouchScreen);
    ASSERT_TRUE(hints.card->activeSelf());
    game::GameMngr::instance->FuelRefillButtonShow();
    Pedals().throttle = 1.0f;
    // Two seconds of gas are enough to finish this hint in a normal drive, as the first test
    // shows, so staying at Gas proves that nothing was counted.
    Run(2.0);
    EXPECT_FALSE(hints.card->activeSelf()) << "the hint lies over the refill button's room";
    EXPECT_EQ(hints.step(), Step::Gas) << "the gas held at the pump taught the gas hint";
    game::GameMngr::instance->FuelRefillButtonHide();
    // The gas is released before the hint returns, or holding it would finish the hint at once.
    Pedals().throttle = 0.0f;
    Run(0.5);
    EXPECT_TRUE(hints.card->activeSelf()) << "the hint does not come back after the refill";
    EXPECT_EQ(hints.step(), Step::Gas);
}

TEST_F(TutorialHintsTest, FinishingTheLevelEndsTheHints) {
    TutorialHints& hints = Drive(0, MobileController::TouchScreen);
    ASSERT_EQ(hints.step(), Step::Gas);
    game::GameMngr::instance->LevelComplete();
    Run(0.5);
    EXPECT_EQ(hints.step(), Step::Done);
    // Completing the level counts as having seen the hints, even though no pedal was touched.
    EXPECT_EQ(store().GetInt(game::keys::kTutorialDone), 1);
}

}  // namespace
