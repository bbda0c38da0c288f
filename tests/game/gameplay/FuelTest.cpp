/*
 * Plays a career level's fuel rules on a running engine: a test sets the vehicle's tank by hand,
 * lets steps or seconds pass, then reads the gauge, the panels and the tank. SetUp starts level 1
 * for each test, and the fixture supplies gm, vehicle and the colliders. A refill request is
 * served by a physics step and not by the call itself, so the tests change a value, step, and only
 * then check. Where an ad is needed, a recording service takes the controller's place.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsService.h"
#include "game/gameplay/Drive_FuelStation.h"
#include "tests/support/CareerFixture.h"
#include "tests/support/RecordingAds.h"

namespace {

class FuelTest : public testing_support::CareerFixture {
protected:
    void SetUp() override { StartLevel(1); }
    float Gauge() { return gm->fuelGuage->fillAmount(); }
    /// Runs exactly one physics step (a frame of one fixed step).
    void Step() { e.RunFrame(e.time().fixedDeltaTime()); }
    // Takes the first station found under the map; at(0) throws on an empty list, so a map without
    // a station fails the test.
    game::Drive_FuelStation& Station() {
        return *e.Find("Map")->GetComponentsInChildren<game::Drive_FuelStation>().at(0);
    }
};

TEST_F(FuelTest, TheGaugeShowsTheTankLevelOverAHundred) {
    // With consumption off the step burns nothing, so the exact comparison holds: 37.5 / 100 =
    // 0.375.
    vehicle->useFuelConsumption = false;
    vehicle->fuelTank = 37.5f;
    Step();
    EXPECT_FLOAT_EQ(Gauge(), 0.375f);
}

TEST_F(FuelTest, ARefillRequestFillsTheTankInTheNextStepAndPlaysTheCoinsOnce) {
    Run(1.0);
    vehicle->fuelTank = 40.0f;
    gm->refillButton->SetActive(true);
    const int playsBefore = gm->coinsFalling->playCount();
    gm->FuellRefill();
    EXPECT_TRUE(gm->firsttimeonly);
    EXPECT_FLOAT_EQ(vehicle->fuelTank, 40.0f) << "nothing before the next physics step";
    Step();
    // Consumption stays on in this test, hence the tolerance on the tank.
    EXPECT_NEAR(vehicle->fuelTank, 100.0f, 0.1f);
    EXPECT_FLOAT_EQ(Gauge(), 1.0f);
    EXPECT_FALSE(Active(gm->refillButton));
    EXPECT_FALSE(gm->firsttimeonly);
    // Half a second more would reveal a request that is served again: the play count must have
    // risen by exactly one.
    Run(0.5);
    EXPECT_EQ(gm->coinsFalling->playCount(), playsBefore + 1);
}

TEST_F(FuelTest, AnEmptyTankWithoutAReadyAdOffersTheLocalRefuel) {
    Run(1.0);
    EXPECT_FALSE(gm->IsRewardedAvailable()) << "no advertising controller in this build";
    vehicle->fuelTank = 0.0f;
    vehicle->KillEngine();
    // Taken away first, so that finding it true after the step proves the watch set it.
    vehicle->canControl = false;
    Step();
    EXPECT_FLOAT_EQ(Gauge(), 0.0f);
    EXPECT_TRUE(Active(gm->LocalFuelFillingConatiner));
    EXPECT_FALSE(Active(gm->notEnoughMoneyToRefill));
    EXPECT_TRUE(vehicle->canControl) << "the watch hands control back while the tank is empty";
    EXPECT_FALSE(vehicle->engineRunning) << "an empty engine does not start";
}

TEST_F(FuelTest, TheLocalOfferRefuelsHalfASecondAfterItsButtonAndTheDisplayClosesItself) {
    Run(1.0);
    vehicle->fuelTank = 0.0f;
    vehicle->KillEngine();
    Step();
    ASSERT_TRUE(Active(gm->LocalFuelFillingConatiner));
    e.time().SetTimeScale(0);  // the offer works from a stopped clock too
    // The button is addressed as child 1 of its panel, so reordering the panel's children breaks
    // this test. The click has to restart the clock, otherwise the half second below would not
    // pass.
    ASSERT_TRUE(gm->LocalFuelFillingConatiner->GetChild(1)->GetComponent<engine::Button>()->Click());
    EXPECT_DOUBLE_EQ(e.time().timeScale(), 1.0);
    EXPECT_TRUE(Active(gm->LocalFuelFilling));
    // 0.45 s stays just short of the half second and 0.1 s more passes it, which pins the delay
    // from both sides.
    Run(0.45);
    EXPECT_TRUE(Active(gm->LocalFuelFillingConatiner));
    EXPECT_FLOAT_EQ(vehicle->fuelTank, 0.0f);
    Run(0.1);
    EXPECT_FALSE(Active(gm->LocalFuelFillingConatiner));
    EXPECT_TRUE(Active(gm->LocalFuelFillingPartical));
    EXPECT_NEAR(vehicle->fuelTank, 100.0f, 0.1f);
    Run(1.5);
    EXPECT_FALSE(Active(gm->LocalFuelFilling)) << "the display's end event calls LocalFuelcheck";
    EXPECT_TRUE(vehicle->engineRunning);
    EXPECT_TRUE(vehicle->canControl);
}

TEST_F(FuelTest, AReadyRewardedAdIsOfferedInsteadAndAlsoWhenItBecomesReadyDuringTheLocalOffer) {
    // The level's own controller has to go first, so that the recording one is the service the
    // watch asks.
    testing_support::RemoveAdsController(e);
    auto& ads = e.activeScene()->CreateObject("Ads").AddComponent<testing_support::RecordingAds>();
    game::AdsService::Register(ads);
    Run(1.0);
    vehicle->fuelTank = 0.0f;
    vehicle->KillEngine();
    Step();
    EXPECT_TRUE(Active(gm->LocalFuelFillingConatiner));
    EXPECT_FALSE(Active(gm->notEnoughMoneyToRefill));
    // The tank is still empty, so the second step shows that the watch asks again for a ready ad
    // instead of keeping its first answer.
    ads.rewardedReady = true;
    Step();
    EXPECT_TRUE(Active(gm->notEnoughMoneyToRefill));
    EXPECT_TRUE(Active(gm->LocalFuelFillingConatiner)) << "the local offer stays open";
    ASSERT_TRUE(gm->notEnoughMoneyToRefill->GetChild(1)->GetComponent<engine::Button>()->Click());
    // Comparing the whole list also proves that no other ad call was made since the registration.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"Rewarded:Coins200gameplay"}));
    e.DestroyImmediate(ads);
}

TEST_F(FuelTest, TheAdOfferPanelIsShownByItsOperationAndItsButtonAsksNothingWithoutAds) {
    testing_support::RemoveAdsController(e);
    gm->NotEnoughMoneyToRefill();
    EXPECT_TRUE(Active(gm->notEnoughMoneyToRefill));
    ASSERT_TRUE(gm->notEnoughMoneyToRefill->GetChild(1)->GetComponent<engine::Button>()->Click());
    Run(1.0);
    EXPECT_TRUE(Active(gm->notEnoughMoneyToRefill)) << "nothing was watched, nothing changes";
    EXPECT_EQ(e.log().ErrorCount(), 0u);
}

TEST_F(FuelTest, AStationShowsTheRefuelButtonWhileTheTruckStaysAndHidesItWhenItLeaves) {
    game::Drive_FuelStation& station = Station();
    station.OnTriggerStay(*strayCollider);
    EXPECT_FALSE(Active(gm->refillButton)) << "only the player's truck counts";
    station.OnTriggerStay(*truckCollider);
    EXPECT_TRUE(Active(gm->refillButton));
    station.OnTriggerExit(*strayCollider);
    EXPECT_TRUE(Active(gm->refillButton));
    station.OnTriggerExit(*truckCollider);
    EXPECT_FALSE(Active(gm->refillButton));
}

TEST_F(FuelTest, TheStationsRefuelButtonRefillsAtAnyLevel) {
    Run(1.0);
    vehicle->fuelTank = 80.0f;
    // The stay event shows the button that is clicked next. At 80 of 100 the tank is far from
    // empty, and the refill is still granted.
    Station().OnTriggerStay(*truckCollider);
    ASSERT_TRUE(gm->refillButton->GetComponent<engine::Button>()->Click());
    Step();
    EXPECT_NEAR(vehicle->fuelTank, 100.0f, 0.1f);
    EXPECT_FALSE(Active(gm->refillButton));
}

TEST_F(FuelTest, AStationWithoutALevelControllerLogsOnceAndDoesNothing) {
    game::Drive_FuelStation& station = Station();
    // The station has to cope with the controller vanishing after the level has started; two stays
    // and one exit may add one log line between them.
    e.DestroyImmediate(*gm);
    station.OnTriggerStay(*truckCollider);
    station.OnTriggerStay(*truckCollider);
    station.OnTriggerExit(*truckCollider);
    size_t lines = 0;
    for (const auto& line : e.log().Lines())
        if (line.text.find("Drive_FuelStation") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(FuelTest, TheHiddenTruckOfTheCowLevelBurnsNothingAndTheGaugeShowsItsLevel) {
    // Replaces the level that SetUp started. Three seconds without any burning leave exactly 62,
    // and 62 / 100 gives the gauge 0.62.
    StartLevel(5);
    vehicle->fuelTank = 62.0f;
    Run(3.0);
    EXPECT_FLOAT_EQ(vehicle->fuelTank, 62.0f);
    EXPECT_FLOAT_EQ(Gauge(), 0.62f);
}

}  // namespace
