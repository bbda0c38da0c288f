/*
 * Checks what a watched rewarded ad pays for a given reward id while the clock is stopped. A test
 * brings up a scene, notes the state the reward should change and passes an id to
 * WatchWithTheClockStopped, which requests, shows and finishes an ad on the simulated network. It
 * then compares the cash, the time scale and the popup text.
 */
#include <gtest/gtest.h>

#include "engine/store/PersistentStore.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardPopup.h"
#include "game/menu/MenuMngr.h"
#include "kits/ads/AdNetwork.h"
#include "tests/support/CareerFixture.h"

namespace game::test {
namespace {

/// The scenes' own controller with a rewarded ad loaded, asked for `rewardId` under a stopped clock and
/// watched to its end; then two frames.
class RewardDispatchTest : public testing_support::CareerFixture {
protected:
    void WatchWithTheClockStopped(const std::string& rewardId) {
        ads = AdsManager::instance;
        // A failed ASSERT_ returns from this helper alone; the calling test still goes on to its
        // own checks.
        ASSERT_TRUE(ads);
        network = e.FindSystem<kits::AdNetwork>();
        ads->RequestAdmobRewardedAd();
        Run(1);
        ASSERT_TRUE(ads->IsRewardedAvailable());
        // The ad is loaded while time still runs. From here the scale is 0, so the reward must
        // arrive without game time passing, and a later scale of 1 can only come from the reward
        // handling.
        e.time().SetTimeScale(0);
        ads->FetchAndCheckRewardedAd(rewardId);
        ASSERT_TRUE(network->IsOnScreen(kits::AdFormat::Rewarded));
        network->WatchOnScreen();
        e.RunFrame();
        e.RunFrame();
        e.RunFrame();
    }
    std::string PopupText() {
        auto* popup = dynamic_cast<RewardPopup*>(e.FindComponentByType("RewardPopup"));
        return popup != nullptr && Active(popup->PopupPanel) ? popup->Popuptext->text : "<hidden>";
    }

    engine::Handle<AdsManager> ads;
    kits::AdNetwork* network = nullptr;
};

TEST_F(RewardDispatchTest, FuelRewardFillsTheTankAndStartsTheEngineUnderAStoppedClock) {
    StartLevel(0);
    Run(1);
    // A nearly empty tank, a dead engine and an open refill notice make each effect of the reward
    // a visible change.
    vehicle->fuelTank = 3;
    vehicle->KillEngine();
    gm->NotEnoughMoneyToRefill();
    WatchWithTheClockStopped("Coins200gameplay");
    EXPECT_DOUBLE_EQ(e.time().timeScale(), 1.0);
    EXPECT_FALSE(Active(gm->notEnoughMoneyToRefill));
    EXPECT_NEAR(vehicle->fuelTank, 100.0f, 0.1f);  // the running engine burns a little at once
    EXPECT_FLOAT_EQ(gm->fuelGuage->fillAmount(), 1.0f);
    EXPECT_TRUE(vehicle->engineRunning);
    EXPECT_EQ(PopupText(), "Congratulations your Fuel Tank Full!");
    EXPECT_TRUE(e.log().Contains("fUEL fILLL COMPLETE"));
    EXPECT_EQ(ads->sName, "Coins200gameplay");
}

TEST_F(RewardDispatchTest, DoubleCoinsPaysTheLevelAgainAndNamesAThousandCoins) {
    StartLevel(0);
    Run(1);
    gm->LevelComplete();
    Run(0.5);
    // Read after the level's own payment, so the later difference is what the ad added.
    const int paid = store().GetInt("TotalCash");
    ASSERT_GT(paid, 0);
    WatchWithTheClockStopped("DoubleCoins");
    EXPECT_DOUBLE_EQ(e.time().timeScale(), 1.0);
    EXPECT_EQ(store().GetInt("TotalCash"), paid + gm->completeReward + gm->timeReward);
    EXPECT_EQ(PopupText(), "Congratulations you have  1000 Coins!");
}

TEST_F(RewardDispatchTest, Coins200PaysInTheMenuAndAnUnknownIdPaysNothing) {
    Load("Menu");
    Run(1);
    ASSERT_TRUE(MenuMngr::instance);
    const int before = store().GetInt("TotalCash");
    WatchWithTheClockStopped("Coins200");
    EXPECT_EQ(store().GetInt("TotalCash"), before + 200);
    EXPECT_EQ(PopupText(), "Congratulations you have  200 Coins!");
    EXPECT_DOUBLE_EQ(e.time().timeScale(), 1.0);

    // The first popup has to be closed, or its text would hide that the unknown id opens none.
    dynamic_cast<RewardPopup*>(e.FindComponentByType("RewardPopup"))->popupclose();
    Run(1);
    WatchWithTheClockStopped("Coins300");
    EXPECT_DOUBLE_EQ(e.time().timeScale(), 0.0) << "an unknown id leaves the clock alone";
    EXPECT_EQ(store().GetInt("TotalCash"), before + 200);
    EXPECT_EQ(PopupText(), "<hidden>");
}

}  // namespace
}  // namespace game::test
