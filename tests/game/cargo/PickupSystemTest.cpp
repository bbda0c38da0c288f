/*
 * Takes pickup and drop zones through their timetables by calling OnTriggerEnter directly and then
 * running the clock in small steps. A pickup brakes on entry, fades and stops the engine at 2 s,
 * places the truck and loads at 2.5 s and counts at 3 s; a drop fades at 1 s and does the rest at
 * 2 s; the cow level's pickup finishes inside the call. After a pickup counts, the next zone's
 * message withholds control until CloseMessage. The fade panel's alpha is tested separately at the
 * end.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/cargo/PickupSystem.h"
#include "game/gameplay/CheckpointMngr.h"
#include "game/gameplay/FadePanel.h"
#include "tests/support/CareerFixture.h"

namespace {

using game::PickupSystem;

class PickupSystemTest : public testing_support::CareerFixture {
protected:
    /// Starts `level` and runs until its first zone is shown.
    void Arrive(int level) {
        StartLevel(level);
        Run(1.1);
        ASSERT_TRUE(Active(levelMngr->checkpoints[0]));
    }
    PickupSystem& Zone(int k) { return *Checkpoint(k).GetComponent<PickupSystem>(); }
    engine::BoxCollider& Volume(int k) { return *Checkpoint(k).GetComponent<engine::BoxCollider>(); }
    bool FadeShown() { return Active(gm->fadePanel); }
    // The animator's flag, not the panel's visibility: while the picture fades back in, the panel
    // is still shown with this flag already false.
    bool FadeIn() { return gm->fadePanel->GetComponent<engine::Animator>()->GetBool("FadeIn"); }
    float DistanceTo(const engine::Handle<engine::GameObject>& spot) {
        return glm::distance(truck->position(), spot->position());
    }
    // The order is wood, pipes, barrels, haystacks, rocks, cows; the expected vectors in the tests
    // rely on it.
    std::vector<bool> Cargo() {
        std::vector<bool> out;
        for (auto* h : {&record->wood, &record->pipes, &record->barrels, &record->haystacks, &record->rocks,
                        &record->cows})
            out.push_back((*h)->activeSelf());
        return out;
    }
    void CloseMessage() { game::CheckpointMngr::instance->HideCheckpointMessage(); }
};

TEST_F(PickupSystemTest, APickupBrakesFadesPlacesLoadsAndCountsOnItsTimetable) {
    Arrive(0);  // pipes at the pipe yard
    PickupSystem& zone = Zone(0);
    ASSERT_EQ(zone.selectPickupType, game::PickupType::Pipes);
    zone.OnTriggerEnter(*truckCollider);
    EXPECT_FALSE(Volume(0).enabled());
    EXPECT_FALSE(vehicle->canControl);
    EXPECT_FLOAT_EQ(body->drag, 5.0f);

    // The runs add up to times just before or after a step: 1.95 and 2.05 s bracket the one at 2
    // s, then 2.55 and 3.05 s fall just past those at 2.5 and 3 s.
    Run(1.95);
    EXPECT_FALSE(FadeShown());
    EXPECT_TRUE(vehicle->engineRunning);
    Run(0.1);  // 2 s
    EXPECT_TRUE(FadeShown());
    EXPECT_TRUE(FadeIn());
    EXPECT_FALSE(vehicle->engineRunning);
    EXPECT_GT(DistanceTo(zone.leavePosition), 1.0f);
    Run(0.5);  // 2.5 s
    // Placed there; a physics step may since have settled it by a few centimetres.
    EXPECT_LT(DistanceTo(zone.leavePosition), 0.1f);
    EXPECT_GT(glm::dot(truck->forward(), zone.leavePosition->forward()), 0.999f);
    EXPECT_TRUE(record->pipes->activeSelf());
    // The braking drag of 5 must be gone once the truck is placed, or it would go on slowing the
    // truck after control returns.
    EXPECT_FLOAT_EQ(body->drag, 0.01f);
    EXPECT_FALSE(FadeIn());
    EXPECT_TRUE(FadeShown());
    // Loaded but not yet counted: the checkpoint moves on only when the fade is over.
    EXPECT_EQ(levelMngr->checkpointNumber, 0);
    Run(0.5);  // 3 s
    EXPECT_FALSE(FadeShown());
    EXPECT_EQ(levelMngr->checkpointNumber, 1);
    EXPECT_FALSE(Active(levelMngr->checkpoints[0]));
    EXPECT_TRUE(Active(levelMngr->checkpoints[1]));
    EXPECT_FALSE(vehicle->canControl) << "control comes back when the next message is closed";
    CloseMessage();
    EXPECT_TRUE(vehicle->canControl);
}

TEST_F(PickupSystemTest, ADropUnloadsEverythingAndCountsTwoSecondsAfterTheEntry) {
    Arrive(0);
    Zone(0).OnTriggerEnter(*truckCollider);
    // Long enough for the whole 3 s pickup. Closing the message then gives control back, without
    // which the check after the drop's entry would prove nothing.
    Run(3.1);
    CloseMessage();
    record->wood->SetActive(true);  // cargo from elsewhere goes too
    PickupSystem& drop = Zone(1);
    drop.OnTriggerEnter(*truckCollider);
    EXPECT_FALSE(vehicle->canControl);
    Run(0.95);
    EXPECT_FALSE(FadeShown());
    Run(0.1);  // 1 s
    EXPECT_TRUE(FadeShown());
    EXPECT_TRUE(FadeIn());
    EXPECT_FALSE(vehicle->engineRunning || vehicle->engineStarting());
    // Half-way through the drop both loads, wood and pipes, are still on; they go at 2 s, behind
    // the fade.
    EXPECT_EQ(Cargo(), (std::vector<bool>{true, true, false, false, false, false}));
    Run(1.0);  // 2 s
    EXPECT_EQ(Cargo(), (std::vector<bool>(6, false)));
    EXPECT_LT(DistanceTo(drop.leavePosition), 0.1f);
    EXPECT_EQ(levelMngr->checkpointNumber, 2);
    EXPECT_FALSE(FadeShown()) << "hidden in the same step, after the zone's own object went off";
    EXPECT_FALSE(FadeIn());
    // The last checkpoint starts the completion.
    Run(levelMngr->waitToComplete + 0.1);
    EXPECT_TRUE(Active(gm->completePanel));
}

TEST_F(PickupSystemTest, APauseInTheMiddleHoldsTheTruckAndTheCargo) {
    Arrive(0);
    Zone(0).OnTriggerEnter(*truckCollider);
    // Stops between the fade at 2 s and the placement at 2.5 s, so the pause falls in the middle
    // of the sequence.
    Run(2.1);
    ASSERT_TRUE(FadeShown());
    e.time().SetTimeScale(0);
    Run(5.0);
    EXPECT_FALSE(record->pipes->activeSelf());
    EXPECT_GT(DistanceTo(Zone(0).leavePosition), 1.0f);
    EXPECT_EQ(levelMngr->checkpointNumber, 0);
    e.time().SetTimeScale(1);
    // Paused time does not count: 2.1 + 0.45 = 2.55 s of game time is past the loading, and
    // another 0.5 s gives 3.05 s, past the count.
    Run(0.45);
    EXPECT_TRUE(record->pipes->activeSelf());
    Run(0.5);
    EXPECT_EQ(levelMngr->checkpointNumber, 1);
}

TEST_F(PickupSystemTest, OtherCollidersAreIgnoredAndTheZoneStillTakesTheTruckLater) {
    Arrive(0);
    Zone(0).OnTriggerEnter(*strayCollider);
    EXPECT_TRUE(Volume(0).enabled());
    EXPECT_TRUE(vehicle->canControl);
    // Longer than a full pickup, so a sequence wrongly started by the stray collider would have
    // counted by now.
    Run(4.0);
    EXPECT_EQ(levelMngr->checkpointNumber, 0);
    Zone(0).OnTriggerEnter(*truckCollider);
    Run(3.1);
    EXPECT_EQ(levelMngr->checkpointNumber, 1);
}

TEST_F(PickupSystemTest, ASecondEntryDoesNothingAndReactivationOnlyRepeatsTheMessage) {
    Arrive(0);
    Zone(0).OnTriggerEnter(*truckCollider);
    // Called directly, this second entry is not held back by the disabled volume, so the zone
    // itself has to ignore it.
    Zone(0).OnTriggerEnter(*truckCollider);
    Run(3.1);
    EXPECT_EQ(levelMngr->checkpointNumber, 1) << "counted once";
    auto& panel = *game::CheckpointMngr::instance;
    CloseMessage();
    Checkpoint(0).SetActive(true);
    EXPECT_TRUE(Active(panel.checkpointContainer));
    EXPECT_EQ(panel.checkpointHeader->text, Zone(0).checkpointHeader);
    // The message is back, but the volume stays off, so the truck cannot trigger the zone again.
    EXPECT_FALSE(Volume(0).enabled());
}

TEST_F(PickupSystemTest, TwoPickupsInARowLeaveBothLoadsOnTheBed) {
    Arrive(8);  // barrels, then a drop made into a rock pickup
    // Changed before the entry, so that the zone runs as a pickup and adds to the bed instead of
    // clearing it.
    Zone(1).selectTaskType = game::TaskType::Pickup;
    Zone(1).selectPickupType = game::PickupType::Rocks;
    Zone(0).OnTriggerEnter(*truckCollider);
    Run(3.1);
    Zone(1).OnTriggerEnter(*truckCollider);
    Run(3.1);
    EXPECT_EQ(Cargo(), (std::vector<bool>{false, false, true, false, true, false}));
    EXPECT_EQ(levelMngr->checkpointNumber, 2);
}

TEST_F(PickupSystemTest, TheCowLevelPickupCompletesInTheFrameOfTheEntry) {
    StartLevel(5);
    truck->SetActive(true);  // the walk-in that shows the truck comes later; here it is shown by hand
    Run(1.1);
    PickupSystem& zone = Zone(0);
    ASSERT_EQ(zone.selectPickupType, game::PickupType::Cows);
    const glm::vec3 before = truck->position();
    // Set by hand so that the check after 4 s can tell that this pickup, unlike the timed one,
    // leaves the engine alone.
    vehicle->engineRunning = true;
    zone.OnTriggerEnter(*truckCollider);
    // No frame runs between the entry and these checks, so loading, counting and showing the next
    // zone all happen within the call.
    EXPECT_TRUE(record->cows->activeSelf());
    EXPECT_EQ(levelMngr->checkpointNumber, 1);
    EXPECT_FLOAT_EQ(body->drag, 0.01f);
    EXPECT_TRUE(Active(levelMngr->checkpoints[1]));
    Run(4.0);
    EXPECT_LT(glm::distance(truck->position(), before), 0.5f) << "not put at the leave position";
    EXPECT_TRUE(vehicle->engineRunning);
    EXPECT_FALSE(FadeShown());
    EXPECT_FALSE(vehicle->canControl);
    CloseMessage();
    EXPECT_TRUE(vehicle->canControl);
}

TEST_F(PickupSystemTest, AnEntryWithAMissingReferenceLogsOneErrorAndLeavesTheZoneArmed) {
    Arrive(0);
    PickupSystem& zone = Zone(0);
    engine::BoxCollider& volume = Volume(0);
    const std::string name = Checkpoint(0).name();
    // Only the vehicle reference is missing for the first entry. It is put back afterwards so that
    // the second entry gets past that check and reaches the one for PlayerMngr.
    kits::VehicleSceneManager::Of(e).activePlayerVehicle.Reset();
    zone.OnTriggerEnter(*truckCollider);
    EXPECT_TRUE(e.log().Contains("PickupSystem on \"" + name +
                                 "\": no active player vehicle; the zone does nothing"));
    EXPECT_TRUE(volume.enabled());
    EXPECT_TRUE(vehicle->canControl);

    kits::VehicleSceneManager::Of(e).activePlayerVehicle = vehicle;
    // Unlike the vehicle reference, this object is not restored, so it is still missing at the
    // third entry.
    e.DestroyImmediate(*record);
    zone.OnTriggerEnter(*truckCollider);
    EXPECT_TRUE(
        e.log().ContainsPrefix("PickupSystem on \"" + name + "\": the player vehicle has no PlayerMngr"));

    Run(0.1);
    e.DestroyImmediate(*levelMngr);
    zone.OnTriggerEnter(*truckCollider);
    Run(4.0);
    EXPECT_TRUE(volume.enabled());
    // Three entries, one error each; the 4 s run before this would also expose errors from a
    // sequence that had started anyway.
    EXPECT_EQ(testing_support::ErrorsBesidesAdapterLines(e.log()), 3u);
}

}  // namespace

namespace {

// Adds nothing to the career fixture; it gives the fade tests a suite name of their own.
class FadePanelTest : public testing_support::CareerFixture {};

TEST_F(FadePanelTest, ItsAlphaFollowsTheFadeInParameter) {
    StartLevel(0);
    auto* fade = gm->fadePanel->GetComponent<game::FadePanel>();
    ASSERT_NE(fade, nullptr);
    gm->fadePanel->SetActive(true);
    gm->fadePanel->GetComponent<engine::Animator>()->SetBool("FadeIn", true);
    Run(0.25);
    // Half-way after 0.25 s means a full fade takes about 0.5 s, which fits the pickup's
    // timetable: dark from 2 to 2.5 s, clear again by 3 s.
    EXPECT_NEAR(fade->alpha, 0.5f, 0.05f);
    Run(0.3);
    // After 0.55 s in all, the alpha has to stop at exactly 1 rather than overshoot; the way back
    // is checked against 0 likewise.
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
    gm->fadePanel->GetComponent<engine::Animator>()->SetBool("FadeIn", false);
    Run(0.55);
    EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
}

}  // namespace
