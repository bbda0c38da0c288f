/*
 * Plays career levels through their chain of checkpoints and the message panel that goes with it.
 * Completing a checkpoint moves the active marker, the truck's arrow and the drawn path to the
 * next one, and completing the last starts a delay that ends in the complete panel and the payout.
 * The panel tests cover typing, closing the message to give the truck back, and the log lines when
 * something it relies on is gone. Several runs are timed to stop just before and just after a
 * change.
 */
#include <gtest/gtest.h>

#include "game/cargo/DirectionalArrow.h"
#include "game/gameplay/CheckpointMngr.h"
#include "game/gameplay/TextWriterWithAnimation.h"
#include "kits/nav/PathLine.h"
#include "tests/support/CareerFixture.h"

namespace {

using game::CheckpointMngr;
using game::DirectionalArrow;

class CheckpointTest : public testing_support::CareerFixture {
protected:
    std::vector<bool> ActiveCheckpoints() {
        std::vector<bool> out;
        for (auto& c : levelMngr->checkpoints) out.push_back(Active(c));
        return out;
    }
    CheckpointMngr& Panel() { return *CheckpointMngr::instance.Get(); }
};

TEST_F(CheckpointTest, AThreeCheckpointLevelRunsItsChainAndCompletesAfterTheDelay) {
    StartLevel(8);  // a four-stop level, cut to three
    // The cut and the delay are set before any time runs, so the chain starts with three
    // checkpoints and a known wait of 2 s.
    levelMngr->checkpoints.resize(3);
    levelMngr->waitToComplete = 2.0f;
    const int cashBefore = store().GetInt("TotalCash");

    Run(0.9);
    EXPECT_EQ(ActiveCheckpoints(), (std::vector<bool>{false, false, false})) << "nothing before 1 s";
    Run(0.2);
    EXPECT_EQ(ActiveCheckpoints(), (std::vector<bool>{true, false, false}));
    DirectionalArrow* arrow = DirectionalArrow::instance.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(&arrow->gameObject(), record->ArrowsDric.Get()) << "the truck's own arrow is driven";
    EXPECT_TRUE(arrow->updateOn);
    EXPECT_TRUE(Active(arrow->targetObject));
    // Arrow and path both aim at the checkpoint's first child, not at the checkpoint object
    // itself, so that child has to exist and come first.
    EXPECT_EQ(arrow->target.Get(), Checkpoint(0).GetChild(0));
    EXPECT_EQ(gm->PathDraw->destination.Get(), Checkpoint(0).GetChild(0));

    // Two completions without a frame between them go straight from checkpoint 0 to 2, so each
    // call moves the chain on at once.
    levelMngr->CheckpointComplete();
    levelMngr->CheckpointComplete();
    EXPECT_EQ(ActiveCheckpoints(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(arrow->target.Get(), Checkpoint(2).GetChild(0));
    EXPECT_EQ(gm->PathDraw->destination.Get(), Checkpoint(2).GetChild(0));

    levelMngr->CheckpointComplete();
    EXPECT_EQ(ActiveCheckpoints(), (std::vector<bool>{false, false, true})) << "the last one stays";
    // 1.9 s is just short of the 2 s delay, and the further 0.2 s passes it.
    Run(1.9);
    EXPECT_TRUE(Active(arrow->targetObject));
    EXPECT_FALSE(Active(gm->completePanel));
    Run(0.2);
    EXPECT_FALSE(Active(arrow->targetObject));
    EXPECT_TRUE(arrow->updateOn) << "ArrowOff only hides the arrow";
    EXPECT_TRUE(Active(gm->completePanel));
    const int paid = gm->completeReward + gm->timeReward;
    EXPECT_EQ(store().GetInt("TotalCash"), cashBefore + paid);

    // Another status check after the end (a bound button pressed again) pays nothing more.
    levelMngr->Checklevelstatus();
    // Longer than the 2 s delay, so a second payout started by the call above would have arrived
    // by now.
    Run(3.0);
    EXPECT_EQ(store().GetInt("TotalCash"), cashBefore + paid);
}

TEST_F(CheckpointTest, APausedLevelHoldsTheFirstCheckpoint) {
    StartLevel(2);
    e.RunFrame();
    // The level's 1 s wait counts scaled time, so five seconds at scale 0 add nothing to it. Once
    // the scale is back at 1, a run of 1.1 s is enough.
    e.time().SetTimeScale(0);
    Run(5.0);
    EXPECT_FALSE(Active(levelMngr->checkpoints[0]));
    e.time().SetTimeScale(1);
    Run(1.1);
    EXPECT_TRUE(Active(levelMngr->checkpoints[0]));
}

TEST_F(CheckpointTest, TheMessageIsTypedAtOneMinusTextSpeedPerCharacter) {
    StartLevel(0);
    Run(5.0);  // the first zone's own message has been typed out and its typewriter is gone
    // One minus 0.95 leaves 0.05 s per character, so the 20 characters below take 1 s: unfinished
    // after 0.9 s and complete after 1.05 s.
    Panel().textSpeed = 0.95f;
    Panel().ShowCheckpointMessage("Objective", "Twenty characters!!!");
    EXPECT_EQ(Panel().checkpointHeader->text, "Objective");
    EXPECT_EQ(Panel().checkpointMessage->text, "") << "the body starts empty";
    EXPECT_TRUE(Active(Panel().checkpointContainer));
    Run(0.9);
    EXPECT_NE(Panel().checkpointMessage->VisibleText(), "Twenty characters!!!");
    Run(0.15);
    // When typing is done the transparent colour tag is left empty but stays in the raw text, so
    // code that wants the plain words has to use VisibleText.
    EXPECT_EQ(Panel().checkpointMessage->text, "Twenty characters!!!<color=#00000000></color>");
    EXPECT_EQ(Panel().checkpointMessage->VisibleText(), "Twenty characters!!!");
}

TEST_F(CheckpointTest, ClosingWhileTypingHidesAtOnceAndGivesTheTruckBack) {
    StartLevel(0);
    Run(1.2);
    ASSERT_TRUE(Active(Panel().checkpointContainer));
    // Engine and control are both taken away first, so the checks below can pass only if closing
    // the panel restores them.
    vehicle->KillEngine();
    vehicle->canControl = false;
    Panel().HideCheckpointMessage();
    EXPECT_FALSE(Active(Panel().checkpointContainer));
    EXPECT_TRUE(vehicle->canControl);
    // Starting the engine may take time, so an engine still starting counts as given back.
    EXPECT_TRUE(vehicle->engineStarting() || vehicle->engineRunning);
}

TEST_F(CheckpointTest, ClosingInTheCowLevelBeforeTheTruckIsShownLeavesItAlone) {
    StartLevel(5);
    Run(1.2);
    // The level keeps the truck inactive at this point, which is the condition that must stop the
    // panel from handing over control or starting the engine.
    ASSERT_FALSE(Active(truck));
    vehicle->canControl = false;
    vehicle->KillEngine();
    Panel().HideCheckpointMessage();
    EXPECT_FALSE(vehicle->canControl);
    EXPECT_FALSE(vehicle->engineRunning);
}

TEST_F(CheckpointTest, ClosingWithoutALevelControllerOrVehicleLogsAndChangesNothing) {
    StartLevel(0);
    Run(1.2);
    // Only the manager's handle is cleared; the vehicle still exists, so its flag can be read to
    // show that nothing touched it.
    kits::VehicleSceneManager::Of(e).activePlayerVehicle.Reset();
    vehicle->canControl = false;
    Panel().HideCheckpointMessage();
    EXPECT_TRUE(e.log().Contains("CheckpointMngr: no active player vehicle to give control back to"));
    EXPECT_FALSE(vehicle->canControl);

    // Destroying the level controller comes second, since without it the panel reports that and
    // the missing vehicle could not be tested on its own.
    e.DestroyImmediate(*gm);
    Panel().HideCheckpointMessage();
    EXPECT_TRUE(
        e.log().Contains("CheckpointMngr: no level controller (GameMngr); the truck is left as it is"));
}

TEST_F(CheckpointTest, ASecondPanelLeavesTheFirstInPlace) {
    StartLevel(0);
    CheckpointMngr* first = CheckpointMngr::instance.Get();
    e.activeScene()->CreateObject("SecondPanel").AddComponent<CheckpointMngr>();
    EXPECT_EQ(CheckpointMngr::instance.Get(), first);
}

TEST_F(CheckpointTest, WithoutATypewriterTheMessageIsShownWhole) {
    StartLevel(0);
    // With the typewriter gone the text must be complete right after the call, with no frame run
    // and no colour tag added.
    e.DestroyImmediate(*game::TextWriterWithAnimation::Live());
    Panel().ShowCheckpointMessage("Objective", "Deliver the hay.");
    EXPECT_EQ(Panel().checkpointMessage->text, "Deliver the hay.");
    EXPECT_TRUE(e.log().ContainsPrefix("CheckpointMngr: no TextWriterWithAnimation"));
}

}  // namespace
