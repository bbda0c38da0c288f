/*
 * Checks the level controller from start to result: saved settings go into the store, a gameplay
 * scene is loaded, and the GameMngr that comes up is driven through pause, completion, failure and
 * scene changes. Outcomes are read back from the store, the panels, the clock, the log and a
 * recording ad service. Saved values have to be written before the load, because the controller
 * picks up the mode, level and truck as it starts. Delays are checked by running to just before
 * and just after the moment they are due.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Button.h"
#include "game/core/PlayerMngr.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelMngr.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSettings.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RecordingAds.h"

namespace {

using game::GameMngr;

class GameMngrTest : public testing_support::GameFixture {
protected:
    // The store is filled before the load, and one frame then lets the controller start. The
    // returned reference belongs to the loaded scene: another StartCareer call or scene change
    // destroys its object, so callers fetch a new one each time.
    GameMngr& StartCareer(int level, int unlocked = 0) {
        store().SetInt("CurrentMode", 0);
        store().SetInt("SelectedLevel", level);
        store().SetInt("UnlockedLevelsGame", unlocked);
        Load("GameMenu");
        e.RunFrame();
        return *GameMngr::instance.Get();
    }
    // An empty handle counts as inactive, and so does an object that is itself switched on under a
    // hidden parent.
    bool Active(const engine::Handle<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
};

TEST_F(GameMngrTest, CareerStartActivatesTheSelectedLevelAndPlacesTheTruckAtItsSpawnPoint) {
    store().SetInt("SelectedVehicle", 2);
    GameMngr& gm = StartCareer(7, 7);
    EXPECT_EQ(gm.levelInddex, 7);
    EXPECT_EQ(gm.playerVehicleIndex, 2);
    ASSERT_TRUE(gm.levelClone);
    EXPECT_EQ(gm.levelClone, gm.levels[7]);
    // Looks at all 16 levels, so a second level left switched on is noticed too.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Active(gm.levels[i]), i == 7) << i;
    auto* level = gm.levelClone->GetComponent<game::LevelMngr>();
    ASSERT_TRUE(gm.playerClone);
    EXPECT_EQ(gm.playerClone->name(), gm.playerVehicles[2].name);
    const glm::vec3 delta = gm.playerClone->position() - level->playerSpawnPoint->position();
    // The half unit leaves room for the truck to move during the first frame.
    EXPECT_LT(glm::length(delta), 0.5f);
    EXPECT_FLOAT_EQ(gm.playerClone->GetComponent<kits::VehicleController>()->fuelConsumptionRate,
                    level->fuelConsumptionRate);
    EXPECT_EQ(gm.PathDraw, gm.playerClone->GetComponent<game::PlayerMngr>()->PointLIne);
    EXPECT_TRUE(Active(gm.playerClone));
    EXPECT_TRUE(Active(gm.CanvesDrive));
    EXPECT_TRUE(Active(gm.CameraDrive));
    EXPECT_FALSE(Active(gm.loadingPanelNew));
}

TEST_F(GameMngrTest, CowLevelStartsOnFootWithTheTruckHidden) {
    GameMngr& gm = StartCareer(5, 5);
    EXPECT_FALSE(Active(gm.playerClone));
    EXPECT_TRUE(Active(gm.CanvesJoystick));
    EXPECT_FALSE(Active(gm.CanvesDrive));
    // The drive camera stays on although the driving controls are hidden.
    EXPECT_TRUE(Active(gm.CameraDrive));
}

TEST_F(GameMngrTest, FreeDrivePlacesTheTruckAtTheStartPointAndActivatesNoLevel) {
    store().SetInt("CurrentMode", 1);
    // Stored on purpose although free drive has no levels: the index must still be 0 and no level
    // may be active.
    store().SetInt("SelectedLevel", 3);
    Load("FreeMode");
    e.RunFrame();
    GameMngr& gm = *GameMngr::instance.Get();
    ASSERT_TRUE(gm.playerClone);
    EXPECT_LT(glm::length(gm.playerClone->position() - gm.FreeModePlay->position()), 0.5f);
    EXPECT_FALSE(gm.levelClone);
    EXPECT_EQ(gm.levelInddex, 0);
    EXPECT_FALSE(gm.PathDraw);
}

TEST_F(GameMngrTest, SavedIndicesOutsideTheListsFallBackToTheFirstEntryWithAnError) {
    // Both indices lie outside their lists, for example 99 with 16 levels. Each falls back to 0
    // separately and logs its own error, and the start still yields a level and a truck.
    store().SetInt("SelectedVehicle", 42);
    GameMngr& gm = StartCareer(99, 0);
    EXPECT_EQ(gm.levelInddex, 0);
    EXPECT_EQ(gm.levelClone, gm.levels[0]);
    EXPECT_EQ(gm.playerVehicleIndex, 0);
    EXPECT_TRUE(gm.playerClone);
    EXPECT_TRUE(e.log().ContainsPrefix("GameMngr: saved level index 99"));
    EXPECT_TRUE(e.log().ContainsPrefix("GameMngr: saved truck index 42"));
}

TEST_F(GameMngrTest, ControlTypeMapsOntoTheKitsMobileControlMode) {
    struct Case {
        int controlType;
        kits::MobileController expected;
    };
    const Case cases[] = {{0, kits::MobileController::SteeringWheel},
                          {1, kits::MobileController::TouchScreen},
                          {2, kits::MobileController::Gyro},
                          {7, kits::MobileController::Gyro}};  // unknown: unchanged from the previous run
    // The order of the cases matters: the kit's settings outlive the scene load, so the value 7
    // finds Gyro only because the case with 2 ran just before it.
    for (const Case& c : cases) {
        store().SetInt("ControlType", c.controlType);
        StartCareer(0);
        EXPECT_EQ(kits::VehicleSettings::Of(e).mobileController, c.expected) << c.controlType;
    }
}

TEST_F(GameMngrTest, UnlockRuleOnCompletion) {
    struct Case {
        int selected, unlocked, after;
    };
    // Only finishing the newest unlocked level opens another: 3 of 3 gives 4, while replaying 2
    // with 3 unlocked changes nothing. 14 opens the last level, 15, and finishing that one leaves
    // 15 because no level 16 exists.
    const Case cases[] = {{3, 3, 4}, {2, 3, 3}, {14, 14, 15}, {15, 15, 15}};
    for (const Case& c : cases) {
        GameMngr& gm = StartCareer(c.selected, c.unlocked);
        gm.LevelComplete();
        EXPECT_EQ(store().GetInt("UnlockedLevelsGame"), c.after) << c.selected << "/" << c.unlocked;
    }
}

TEST_F(GameMngrTest, CompletionPaysOnceAndTheDoubleRewardOnceMore) {
    store().SetInt("TotalCash", 1000);
    GameMngr& gm = StartCareer(0);
    // The rewards are set by hand after the start, so the sums do not depend on the scene's data:
    // 1000 + 100 + 50 = 1150.
    gm.completeReward = 100;
    gm.timeReward = 50;
    gm.LevelComplete();
    EXPECT_EQ(store().GetInt("TotalCash"), 1150);
    EXPECT_EQ(gm.levelRewardText->text, "100");
    EXPECT_EQ(gm.timeRewardText->text, "50");
    EXPECT_EQ(gm.completeTotalAmountText->text, "1150");
    EXPECT_TRUE(Active(gm.completePanel));
    EXPECT_FALSE(Active(gm.playerClone));
    EXPECT_FALSE(gm.playerClone->GetComponent<kits::VehicleController>()->engineRunning);
    EXPECT_FALSE(Active(gm.TrafficCarsContainer));
    EXPECT_FALSE(Active(gm.rain));
    EXPECT_FALSE(Active(gm.backgroundSound));
    EXPECT_EQ(e.time().timeScale(), 1.0);

    // Pays the same 150 once more, 1150 + 150 = 1300, while the two reward texts show the doubled
    // amounts 200 and 100.
    gm.EarnedDoubleCoins();
    EXPECT_EQ(store().GetInt("TotalCash"), 1300);
    EXPECT_EQ(gm.levelRewardText->text, "200");
    EXPECT_EQ(gm.timeRewardText->text, "100");
    EXPECT_EQ(gm.completeTotalAmountText->text, "1300");
    auto* button = gm.completeDoubleReward->GetComponent<engine::Button>();
    // The button is locked after the payment and refuses the click, so the player cannot collect
    // the double reward from it again.
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(button->Click());
}

TEST_F(GameMngrTest, PostResultCoverShowsForTwoSeconds) {
    GameMngr& gm = StartCareer(0);
    gm.LevelComplete();
    EXPECT_TRUE(Active(gm.loadingPanel));
    // 1.9 s and then 2.1 s in total enclose the two seconds, without relying on the exact frame in
    // which the cover closes.
    Run(1.9);
    EXPECT_TRUE(Active(gm.loadingPanel));
    Run(0.2);
    EXPECT_FALSE(Active(gm.loadingPanel));
}

TEST_F(GameMngrTest, AddMoneySaturatesInsteadOfWrapping) {
    struct Case {
        int start, amount, expected;
    };
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    // The first case is a plain sum. The next two would pass the largest 32-bit value and stop
    // there, and the last one would fall 5 below the smallest and stops at that end.
    const Case cases[] = {{500, 150, 650}, {kMax - 10, 100, kMax}, {kMax, kMax, kMax}, {kMin + 5, -10, kMin}};
    GameMngr& gm = StartCareer(0);
    for (const Case& c : cases) {
        store().SetInt("TotalCash", c.start);
        gm.AddMoney(c.amount);
        EXPECT_EQ(store().GetInt("TotalCash"), c.expected) << c.start << " + " << c.amount;
    }
}

TEST_F(GameMngrTest, SecondFailureOnlyResetsTheClockAndLogsOnce) {
    // The same 777 is expected in the panel and in the store at the end: a failure pays nothing
    // and costs nothing.
    store().SetInt("TotalCash", 777);
    GameMngr& gm = StartCareer(0);
    gm.LevelFail();
    EXPECT_FALSE(gm.canFail);
    EXPECT_TRUE(Active(gm.failPanel));
    EXPECT_EQ(gm.failTotalAmountText->text, "777");
    EXPECT_EQ(e.log().Count("fail"), 1u);
    // Hiding the panel and stopping the clock by hand makes the second call's effect visible: the
    // clock returns to 1, but the panel stays hidden and no further line is logged.
    gm.failPanel->SetActive(false);
    e.time().SetTimeScale(0);
    gm.LevelFail();
    EXPECT_EQ(e.time().timeScale(), 1.0);
    EXPECT_FALSE(Active(gm.failPanel));
    EXPECT_EQ(e.log().Count("fail"), 1u);
    EXPECT_EQ(store().GetInt("TotalCash"), 777);
}

TEST_F(GameMngrTest, PauseHoldsTheGameClockAndResumeBringsEverythingBack) {
    // Starts at 1 so that the 0 read after the resume proves the resume wrote it.
    store().SetInt("Radio", 1);
    GameMngr& gm = StartCareer(0);
    // Uses up half of the traffic routine's one second. The five seconds in the pause must not
    // count, so 0.6 s after the resume bring the total to 1.1 s and the traffic appears.
    Run(0.5);
    gm.LevelPause();
    EXPECT_EQ(e.time().timeScale(), 0.0);
    EXPECT_TRUE(Active(gm.pausePanel));
    EXPECT_FALSE(Active(gm.playerClone));
    EXPECT_FALSE(gm.music->GetComponent<engine::AudioSource>()->enabled());
    for (auto& s : gm.AudiosMarket) EXPECT_FALSE(s->enabled());
    Run(5);  // the traffic routine's 1 s wait is held
    EXPECT_FALSE(Active(gm.PauseButtonContainer));
    gm.LevelResume();
    EXPECT_EQ(e.time().timeScale(), 1.0);
    EXPECT_EQ(store().GetInt("Radio"), 0);
    EXPECT_TRUE(Active(gm.playerClone));
    EXPECT_TRUE(gm.music->GetComponent<engine::AudioSource>()->enabled());
    for (auto& s : gm.AudiosMarket) EXPECT_TRUE(s->enabled());
    Run(0.6);
    EXPECT_TRUE(Active(gm.PauseButtonContainer));
    EXPECT_TRUE(Active(gm.TrafficCarsContainer));
}

TEST_F(GameMngrTest, NextLevelWrapsAfterTheLastAndLoadsTwoSecondsLater) {
    GameMngr& gm = StartCareer(15, 15);
    // A handle turns empty when its object is destroyed, so it can still be asked after the scene
    // change, when the reference gm no longer refers to a living object.
    const engine::Handle<GameMngr> first = gm;
    gm.LevelNext();
    // Level 15 is the last one, so the next index wraps to 0. It is stored at once, while the
    // scene itself is replaced two seconds later.
    EXPECT_EQ(store().GetInt("SelectedLevel"), 0);
    EXPECT_TRUE(Active(gm.loadingPanelNew));
    Run(1.9);
    EXPECT_TRUE(first);  // still the same scene
    Run(0.2);
    EXPECT_FALSE(first);
    ASSERT_TRUE(GameMngr::instance);
    EXPECT_EQ(GameMngr::instance->levelInddex, 0);
}

TEST_F(GameMngrTest, RestartAndMenuFollowTheMode) {
    struct Case {
        int mode;
        const char* expected;
    };
    for (const Case& c : {Case{0, "GameMenu"}, Case{1, "FreeMode"}, Case{2, "GameMenu"}}) {
        GameMngr& gm = StartCareer(4, 4);
        // Written after the start, which shows that the restart goes by the mode stored at the
        // moment of the call and not by the mode the level began with.
        store().SetInt("CurrentMode", c.mode);
        gm.LevelRestart();
        // The requested scene becomes the active one only when a frame runs.
        e.RunFrame();
        EXPECT_EQ(e.activeScene()->name(), c.expected) << c.mode;  // mode 2: nothing is loaded
    }
    GameMngr& gm = StartCareer(4, 4);
    // A stopped clock must not be carried into the menu, where the scale is expected to be 1
    // again.
    e.time().SetTimeScale(0);
    gm.GotoMainMenu();
    e.RunFrame();
    EXPECT_EQ(e.activeScene()->name(), "Menu");
    EXPECT_EQ(e.time().timeScale(), 1.0);
}

TEST_F(GameMngrTest, MoreGamesOpensOnlyWebAddresses) {
    GameMngr& gm = StartCareer(0);
    gm.MoreGames("https://play.google.com/store/apps/developer?id=Haulroad");
    gm.MoreGames("file:///etc/passwd");
    // Begins like a web address but contains spaces and a semicolon, so the right beginning alone
    // is not enough. Each refused address logs one error and opens nothing.
    gm.MoreGames("https://x; rm -rf ~");
    ASSERT_EQ(e.platform().urls().opened().size(), 1u);
    EXPECT_EQ(e.platform().urls().opened()[0], "https://play.google.com/store/apps/developer?id=Haulroad");
    EXPECT_EQ(e.log().ErrorCount(), 2u);
}

TEST_F(GameMngrTest, WeatherIsRainOrBackgroundSoundAndBothOccur) {
    int rainy = 0;
    // The weather is drawn anew at each start. If both kinds are equally likely, 24 starts give
    // the same one throughout about once in 8 million runs.
    for (int run = 0; run < 24; ++run) {
        GameMngr& gm = StartCareer(0);
        // Requires exactly one of the two, never both and never neither.
        EXPECT_NE(Active(gm.rain), Active(gm.backgroundSound));
        rainy += Active(gm.rain) ? 1 : 0;
    }
    EXPECT_GT(rainy, 0);
    EXPECT_LT(rainy, 24);
}

TEST_F(GameMngrTest, SoundSettingMutesTheAmbientSources) {
    // The stored value works the other way round from its name: 1 mutes the sources and 0 lets
    // them sound.
    for (int sound : {1, 0}) {
        store().SetInt("Sound", sound);
        GameMngr& gm = StartCareer(0);
        for (auto& s : gm.AudiosMarket) EXPECT_EQ(s->mute, sound == 1);
    }
}

TEST_F(GameMngrTest, AskTheAdvertisingControllerAtEachBreakWhenThereIsOne) {
    // The object lives in the surviving scene because StartCareer loads a new one. Registering
    // before the start is what lets the calls made during creation be recorded.
    auto& ads = e.survivors().CreateObject("Ads").AddComponent<testing_support::RecordingAds>();
    game::AdsService::Register(ads);
    GameMngr& gm = StartCareer(0);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideMREC", "ShowBanner"}));  // creation

    // Clearing before each step lets the whole list be compared, so an extra call or a changed
    // order fails as well.
    ads.calls.clear();
    gm.LevelPause();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowInterstitial", "ShowBanner"}));
    gm.LevelResume();

    ads.calls.clear();
    gm.LevelComplete();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowBanner"}));
    Run(0.9);
    EXPECT_EQ(ads.Count("ShowInterstitial"), 0);
    Run(0.2);  // the post-result cover shows the interstitial 1 s in
    EXPECT_EQ(ads.Count("ShowInterstitial"), 1);

    ads.calls.clear();
    gm.ShowDoubleReward();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"Rewarded:DoubleCoins"}));

    ads.calls.clear();
    gm.LevelNext();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowMREC", "ShowBanner"}));
    // Long enough for the delayed interstitial but short of the two seconds after which the next
    // level loads.
    Run(1.1);
    EXPECT_EQ(ads.calls.back(), "ShowInterstitial");
    // Scene loads do not remove survivors, so the test takes the object away itself.
    e.DestroyImmediate(ads.gameObject());
}

TEST_F(GameMngrTest, WithoutAnAdvertisingControllerTheDoubleRewardButtonDoesNothing) {
    store().SetInt("TotalCash", 100);
    GameMngr& gm = StartCareer(0);
    gm.LevelComplete();
    // The amount is read after the completion has paid, so any later change would come from the
    // double reward. The button stays usable, since nothing was earned.
    const int paid = store().GetInt("TotalCash");
    gm.ShowDoubleReward();
    EXPECT_EQ(store().GetInt("TotalCash"), paid);
    EXPECT_TRUE(gm.completeDoubleReward->GetComponent<engine::Button>()->interactable);
}

}  // namespace
