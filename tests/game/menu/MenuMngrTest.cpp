/*
 * Runs the menu controller inside the real menu scene and checks its results in the saved store,
 * on the labels and in which panels and buttons show. Tests write store values first, because the
 * controller reads them in its first frame; then they call its handlers directly and run frames
 * where a step is delayed. The reward tests share one started menu and hand the claim a panel
 * built in code, and the claim pays into that menu's wallet. The closing test compares the garage
 * with the gameplay scene, whose truck list has to match in names and order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Button.h"
#include "game/gameplay/GameMngr.h"
#include "game/menu/DailyRewardClaim.h"
#include "tests/game/menu/MenuTestSupport.h"

namespace game::test {
namespace {

TEST_F(MenuTest, FirstStartWritesTheDefaultsAndShowsTruckZero) {
    MenuMngr& menu = StartMenu();
    EXPECT_EQ(store().GetInt("TotalCash"), 500);
    EXPECT_EQ(store().GetInt("VehicleLock0"), 1);
    EXPECT_EQ(Label(menu.totalCashHolder), "500");
    EXPECT_EQ(MenuMngr::instance.Get(), &menu);
    EXPECT_EQ(menu.vehicleIndex, 0);
    EXPECT_TRUE(Active(menu.vehicles[0]));
    // Looks at the trucks' own flags, so a hidden parent could not make this pass by accident.
    for (size_t i = 1; i < menu.vehicles.size(); ++i) EXPECT_FALSE(ActiveSelf(menu.vehicles[i])) << i;
    EXPECT_TRUE(ActiveSelf(menu.vehicleSelectButton));
    EXPECT_FALSE(ActiveSelf(menu.vehicleLockButton));
    EXPECT_EQ(Label(menu.vehiclePrice), "");
    EXPECT_TRUE(Active(menu.mainMenuPanel));
    EXPECT_EQ(e.time().timeScale(), 1.0);
}

// A balance of 0 is the telling case: the default of 500 may depend only on the key being absent,
// not on its value, or a player who spent everything would get 500 again. Truck 0 goes the other
// way, and its saved 0 is overwritten with 1.
TEST_F(MenuTest, ExistingBalanceIsKeptEvenAtZeroAndTruckZeroIsForcedOwned) {
    for (int balance : {0, 73}) {
        store().SetInt("TotalCash", balance);
        store().SetInt("VehicleLock0", 0);
        MenuMngr& menu = StartMenu();
        EXPECT_EQ(store().GetInt("TotalCash"), balance);
        EXPECT_EQ(Label(menu.totalCashHolder), std::to_string(balance));
        EXPECT_EQ(store().GetInt("VehicleLock0"), 1);
    }
}

// The start that finds 11 opens the panel and saves 12, so the next start no longer matches and
// leaves the panel closed.
TEST_F(MenuTest, FreeFirstTimeElevenOpensTheModePanelOnce) {
    store().SetInt("freefristtime", 11);
    MenuMngr& menu = StartMenu();
    EXPECT_TRUE(Active(menu.ModePanel));
    EXPECT_EQ(store().GetInt("freefristtime"), 12);
    MenuMngr& again = StartMenu();
    EXPECT_FALSE(Active(again.ModePanel));
}

TEST_F(MenuTest, DebugOptionsApplyInTheirOrder) {
    struct Case {
        int giveMoney;
        bool levels, vehicles, wipe;
        bool expectCashKey;
        int cash, unlocked, lock3;
        std::string label;
    };
    // Zero and negative amounts leave the balance alone. Unlocking the levels saves 15, the index
    // of the last of 16 levels, and unlocking the vehicles saves a 1 for truck 3.
    const Case cases[] = {
        {0, false, false, false, true, 500, 0, 0, "500"},
        {-5, false, false, false, true, 500, 0, 0, "500"},
        // The amount replaces the balance instead of adding to it.
        {7000, false, false, false, true, 7000, 0, 0, "7000"},
        {0, true, true, false, true, 500, 15, 1, "500"},
        // The wipe comes last and takes everything the start and the other options wrote.
        {7000, true, true, true, false, 0, 0, 0, "0"},
    };
    // Each row begins with nothing but a balance in the store, so its result does not depend on
    // the rows before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + (c.wipe ? " wiped" : ""));
        store().DeleteAll();
        store().SetInt("TotalCash", 500);
        // The options are applied in the controller's first frame, so they must be set between
        // loading and that frame. StartMenu would already have run it.
        MenuMngr& menu = LoadMenu();
        menu.giveMoney = c.giveMoney;
        menu.unlockAllLevels = c.levels;
        menu.unlockAllVehicles = c.vehicles;
        menu.deleteSavedData = c.wipe;
        e.RunFrame();
        // A missing key also reads as 0, so only HasKey tells a wiped balance from an empty
        // wallet.
        EXPECT_EQ(store().HasKey("TotalCash"), c.expectCashKey);
        EXPECT_EQ(store().GetInt("TotalCash"), c.cash);
        EXPECT_EQ(store().GetInt("UnlockedLevelsGame"), c.unlocked);
        EXPECT_EQ(store().GetInt("VehicleLock3"), c.lock3);
        EXPECT_EQ(Label(menu.totalCashHolder), c.label);
        if (c.wipe) {
            EXPECT_FALSE(store().HasKey("VehicleLock0"));
        }
        // The buttons show what the unlock opened; the wipe refreshes only the balance, so they stay so
        // until the next start.
        EXPECT_EQ(ActiveSelf(menu.levels[15]->GetChild(0)), c.levels);
    }
}

// The wipe runs after the first start has written its defaults, which leaves the store without a
// balance. The next start sees no key and writes 500 again, so a wiped save behaves like a new
// one.
TEST_F(MenuTest, DeletedSaveGetsTheFirstRunDefaultsAtTheNextStart) {
    MenuMngr& wiping = LoadMenu();
    wiping.deleteSavedData = true;
    e.RunFrame();
    EXPECT_FALSE(store().HasKey("TotalCash"));
    MenuMngr& menu = StartMenu();
    EXPECT_EQ(store().GetInt("TotalCash"), 500);
    EXPECT_EQ(Label(menu.totalCashHolder), "500");
}

// The saved value is the highest open index, so the number of open buttons is that value plus one,
// held within 0 to 16. A 3 opens levels 0 to 3, 99 still gives 16, and -3 gives none, not even
// level 0.
TEST_F(MenuTest, LevelButtonsOpenUpToTheUnlockedLevel) {
    // A value outside 0..15 only ever comes from a damaged or hand-edited store; it must not crash.
    const std::pair<int, int> cases[] = {{0, 1}, {3, 4}, {14, 15}, {15, 16}, {99, 16}, {-3, 0}};
    for (auto [unlocked, open] : cases) {
        SCOPED_TRACE(unlocked);
        store().SetInt("UnlockedLevelsGame", unlocked);
        MenuMngr& menu = StartMenu();
        ASSERT_EQ(menu.levels.size(), 16u);
        for (int i = 0; i < 16; ++i) {
            engine::GameObject& button = *menu.levels[static_cast<size_t>(i)];
            const bool expected = i < open;
            // Child 0 shows on an open level and child 1 on a closed one, so exactly one of them
            // is on.
            EXPECT_EQ(button.GetChild(0)->activeSelf(), expected) << i;
            EXPECT_EQ(button.GetChild(1)->activeSelf(), !expected) << i;
            EXPECT_EQ(button.GetComponent<engine::Button>()->interactable, expected) << i;
        }
    }
}

// With four trucks the indices run from 0 to 3. Stepping forward from 3, or from anything outside
// the list, lands on 0; stepping back from 0, or from outside, lands on 3. So 9 leads to 0 with
// next and to 3 with previous.
TEST_F(MenuTest, GarageWrapsAroundBothWays) {
    MenuMngr& menu = StartMenu();
    const int last = static_cast<int>(menu.vehicles.size()) - 1;
    ASSERT_EQ(last, 3);
    struct Step {
        int from;
        bool next;
        int to;
    };
    // Indices outside the list (a scenario or a bad scene can set them) land on a real truck.
    const Step steps[] = {{0, true, 1},  {last, true, 0},  {-1, true, 0},     {9, true, 0},
                          {1, false, 0}, {0, false, last}, {-4, false, last}, {9, false, last}};
    for (const Step& s : steps) {
        // Writing the index does not redraw the garage, so the step itself has to leave exactly
        // one truck visible, whichever was showing before.
        menu.vehicleIndex = s.from;
        s.next ? menu.NextVehicle() : menu.PrevVehicle();
        EXPECT_EQ(menu.vehicleIndex, s.to) << s.from << (s.next ? " next" : " prev");
        for (int i = 0; i <= last; ++i)
            EXPECT_EQ(ActiveSelf(menu.vehicles[static_cast<size_t>(i)]), i == s.to);
    }
}

// Truck 1 has no saved ownership and shows its price with the lock button. Truck 2 is saved as
// owned, so the price is blank and the select button takes the lock's place.
TEST_F(MenuTest, LockDisplayFollowsOwnership) {
    store().SetInt("VehicleLock2", 1);
    MenuMngr& menu = StartMenu();
    menu.NextVehicle();
    EXPECT_EQ(Label(menu.vehiclePrice), "1200");
    EXPECT_TRUE(ActiveSelf(menu.vehicleLockButton));
    EXPECT_FALSE(ActiveSelf(menu.vehicleSelectButton));
    menu.NextVehicle();
    EXPECT_EQ(Label(menu.vehiclePrice), "");
    EXPECT_FALSE(ActiveSelf(menu.vehicleLockButton));
    EXPECT_TRUE(ActiveSelf(menu.vehicleSelectButton));
    // A truck without a price is shown locked, with no invented price, and cannot be bought.
    menu.vehiclePrices.resize(3);
    // Three prices cover trucks 0 to 2, so this step reaches truck 3 with no entry to read. Buying
    // it must change neither ownership nor balance.
    menu.NextVehicle();
    EXPECT_EQ(Label(menu.vehiclePrice), "");
    menu.BuyVehicle();
    EXPECT_EQ(store().GetInt("VehicleLock3"), 0);
    EXPECT_EQ(store().GetInt("TotalCash"), 500);
}

// A balance equal to the price is enough and leaves 0, while 500 against 501 is refused with the
// whole balance kept. There is no partial payment.
TEST_F(MenuTest, BuyingNeedsTheWholePrice) {
    struct Case {
        int balance, price;
        bool bought;
        int after;
    };
    const Case cases[] = {
        {500, 500, true, 0}, {500, 501, false, 500}, {1500, 1500, true, 0}, {0, 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " for " + std::to_string(c.price));
        store().DeleteAll();
        store().SetInt("TotalCash", c.balance);
        MenuMngr& menu = StartMenu();
        // The price has to be changed before stepping to truck 1, because that step writes the
        // price label. BuyVehicle then acts on the truck being shown.
        menu.vehiclePrices[1] = c.price;
        menu.NextVehicle();
        menu.BuyVehicle();
        EXPECT_EQ(store().GetInt("VehicleLock1"), c.bought ? 1 : 0);
        EXPECT_EQ(store().GetInt("TotalCash"), c.after);
        EXPECT_EQ(Label(menu.totalCashHolder), std::to_string(c.after));
        EXPECT_EQ(ActiveSelf(menu.notEnoughMoneyPanel), !c.bought);
        EXPECT_EQ(ActiveSelf(menu.vehicleSelectButton), c.bought);
        // A refused purchase keeps the price on show next to the panel about missing money; a
        // completed one clears it.
        EXPECT_EQ(Label(menu.vehiclePrice), c.bought ? "" : std::to_string(c.price));
    }
}

// Sums past the 32-bit range stop at its ends. Adding 200 to a balance 100 below the maximum gives
// the maximum, where plain wrapping would turn it into a large debt.
TEST_F(MenuTest, WalletSaturatesInsteadOfWrapping) {
    MenuMngr& menu = StartMenu();
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    store().SetInt("TotalCash", kMax - 100);
    menu.AddMoney(200);
    EXPECT_EQ(store().GetInt("TotalCash"), kMax);
    EXPECT_EQ(Label(menu.totalCashHolder), std::to_string(kMax));
    // A negative price would pay the player; even that stops at the top.
    EXPECT_TRUE(menu.DeductMoney(kMin));
    EXPECT_EQ(store().GetInt("TotalCash"), kMax);
    // 10 plus the minimum still fits, so it is stored exactly and the balance may go negative. The
    // second addition would pass the bottom and stops there.
    store().SetInt("TotalCash", 10);
    menu.AddMoney(kMin);
    EXPECT_EQ(store().GetInt("TotalCash"), kMin + 10);
    menu.AddMoney(kMin);
    EXPECT_EQ(store().GetInt("TotalCash"), kMin);
}

// The saved counter decides whether entering the garage shows an advert: at 6 it does not, and
// choosing a truck lowers it to 5, after which it does.
TEST_F(MenuTest, InterstitialOnTheWayIntoTheGarageOnlyAfterATruckWasChosen) {
    RecordingAds& ads = AddAds();
    store().SetInt("FristTimeNotShow", 6);  // as the splash leaves it at every launch
    MenuMngr& menu = StartMenu();
    EXPECT_EQ(ads.Count("ShowBanner"), 1);

    menu.GotoVehicleSelection();
    EXPECT_TRUE(Active(menu.loadingPanel));
    EXPECT_FALSE(Active(menu.mainMenuPanel));
    // The garage opens about two seconds after the request, and 2.05 seconds lands just past that.
    // Until then the loading panel stands in for the main menu.
    e.RunFor(2.05);
    EXPECT_EQ(ads.Count("ShowInterstitial"), 0);
    EXPECT_TRUE(Active(menu.vehicleSelectionPanel));
    EXPECT_FALSE(Active(menu.loadingPanel));
    EXPECT_EQ(ads.calls.back(), "HideMREC");

    menu.VehicleSelect();
    EXPECT_FALSE(Active(menu.vehicleSelectionPanel));
    e.RunFor(2.05);
    EXPECT_EQ(ads.Count("ShowInterstitial"), 1);  // the truck-chosen routine shows its own
    EXPECT_EQ(store().GetInt("FristTimeNotShow"), 5);
    EXPECT_TRUE(Active(menu.ModePanel));

    menu.GotoMainMenu();
    // The second visit brings its advert after about one second, while the garage still needs
    // about two. Splitting the wait checks the advert first and the panel afterwards. The count of
    // 2 is the one from choosing the truck plus this one.
    menu.GotoVehicleSelection();
    e.RunFor(1.05);
    EXPECT_EQ(ads.Count("ShowInterstitial"), 2);
    e.RunFor(1.0);
    EXPECT_TRUE(Active(menu.vehicleSelectionPanel));
}

TEST_F(MenuTest, GarageShortcutShowsNoLoadingScreenOrAd) {
    RecordingAds& ads = AddAds();
    MenuMngr& menu = StartMenu();
    // Starting the menu already asked for a banner, so the record is emptied to show that the
    // shortcut itself makes no advert call. No frame runs before the checks, so the panels must
    // switch within the call.
    ads.calls.clear();
    menu.GoTo_CS();
    EXPECT_TRUE(Active(menu.vehicleSelectionPanel));
    EXPECT_FALSE(Active(menu.loadingPanel));
    EXPECT_FALSE(Active(menu.mainMenuPanel));
    EXPECT_TRUE(ads.calls.empty());
}

// The scene has to change between 1.9 and about 2.1 seconds after the choice: the loop covers 114
// frames at 60 per second, and the remaining 0.2 seconds crosses the two-second mark.
TEST_F(MenuTest, ChoicesLoadTheirSceneAboutTwoSecondsLater) {
    struct Case {
        const char* name;
        void (MenuMngr::*choose)(int);
        int arg;
        const char* scene;
    };
    const Case cases[] = {{"free drive", &MenuMngr::ModeButton, 1, "FreeMode"},
                          {"level 2", &MenuMngr::LevelSelect, 2, "GameMenu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuMngr& menu = StartMenu();
        (menu.*c.choose)(c.arg);
        EXPECT_TRUE(Active(menu.loadingPanel));
        // Remembers whether the level list appeared in any frame of the wait, since a brief flash
        // would be gone by the end.
        bool levelSelectionShown = false;
        for (int frame = 0; frame < 114; ++frame) {  // 1.9 s
            e.RunFrame();
            ASSERT_EQ(e.activeScene()->name(), "Menu") << frame;
            levelSelectionShown = levelSelectionShown || Active(menu.levelSelectionPanel);
        }
        EXPECT_FALSE(levelSelectionShown);
        e.RunFor(0.2);
        EXPECT_EQ(e.activeScene()->name(), c.scene);
    }
    // Both rows share one store. Choosing a level leaves the mode saved by the first row alone, so
    // both choices can be read here.
    EXPECT_EQ(store().GetInt("CurrentMode"), 1);
    EXPECT_EQ(store().GetInt("SelectedLevel"), 2);
}

TEST_F(MenuTest, ModeButtonStoresAnyModeButActsOnlyOnZeroAndOne) {
    MenuMngr& menu = StartMenu();
    menu.ModeButton(7);
    EXPECT_EQ(store().GetInt("CurrentMode"), 7);
    // Three seconds is longer than the delay before a scene change, so a load started by the
    // unknown mode would show by now.
    e.RunFor(3);
    EXPECT_EQ(e.activeScene()->name(), "Menu");
    EXPECT_FALSE(Active(menu.loadingPanel));
    EXPECT_FALSE(Active(menu.levelSelectionPanel));
    menu.ModeButton(0);
    e.RunFrame();
    EXPECT_TRUE(Active(menu.levelSelectionPanel));
}

// Both handlers ask for the same reward, hence the count of 2. Asking pays nothing: the balance
// moves from 500 to 700 only through AddMoney.
TEST_F(MenuTest, RewardedCoinsAskTheAdControllerAndTheRewardPaysTwoHundred) {
    RecordingAds& ads = AddAds();
    MenuMngr& menu = StartMenu();
    menu.ShowRewardedAd();
    menu.CoinsRewardedAd();
    EXPECT_EQ(ads.Count("Rewarded:Coins200"), 2);
    EXPECT_EQ(store().GetString("Reward"), "Coins200");
    MenuMngr::instance->AddMoney(200);  // what the reward dispatch does once the ad was watched
    EXPECT_EQ(Label(menu.totalCashHolder), "700");
}

TEST_F(MenuTest, LinksOpenTheBuildsPagesWithOrWithoutAnAdController) {
    MenuMngr& menu = StartMenu();
    menu.PrivacyPolicy();
    menu.MoreGames();
    const auto& opened = e.platform().urls().opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://brindlecove.games/privacy-policy");
    // A search that may only match at position 0 is a prefix test, so the rest of the address is
    // free to vary.
    EXPECT_EQ(opened[1].rfind("https://play.google.com/store/apps/dev", 0), 0u) << opened[1];
    RecordingAds& ads = AddAds();
    menu.PrivacyPolicy();
    menu.MoreGames();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(ads.Count("PrivacyPolicy"), 1);
    EXPECT_EQ(ads.Count("MoreGames"), 1);
}

// ---- daily-reward claim --------------------------------------------------------------------------

class DailyRewardClaimTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu = &StartMenu();
        engine::GameObject& window = e.CreateObject("RewardWindow");
        engine::GameObject& panelObject = window.CreateChild("PanelReward");
        // The panel begins hidden, so finding it visible later proves that the claim opened it.
        panelObject.SetActive(false);
        panel.panelReward = panelObject;
        panel.imageReward = panelObject.CreateChild("Image").AddComponent<engine::Image>();
        panel.textReward = panelObject.CreateChild("Text").AddComponent<engine::Text>();
    }
    std::string Text() const { return panel.textReward->text; }
    std::string Picture() const { return panel.imageReward->sprite; }

    // Belongs to the menu scene, so a test must not use it after loading another scene.
    MenuMngr* menu = nullptr;
    DailyRewardClaim::Panel panel;
};

TEST_F(DailyRewardClaimTest, CoinsArePaidIntoTheWallet) {
    DailyRewardClaim::Claim(e, {"Coins", 250, "coins_pile"}, 2, panel);
    EXPECT_TRUE(panel.panelReward->activeSelf());
    EXPECT_EQ(Text(), "You got 250 Coins!");
    EXPECT_EQ(Picture(), "coins_pile");
    EXPECT_EQ(store().GetInt("TotalCash"), 750);
    EXPECT_EQ(Label(menu->totalCashHolder), "750");
}

// The first claim finds truck 3 locked, unlocks it and shows the menu's own truck picture. The
// repeat finds it owned and falls back to the general message, with the entry's amount of 0 and
// the entry's picture. Neither touches the wallet.
TEST_F(DailyRewardClaimTest, TruckRewardUnlocksTruckThreeOnceAndThenOnlyShowsAMessage) {
    const RewardCalendarEntry truck{"Longhorn", 0, "day7_truck"};
    DailyRewardClaim::Claim(e, truck, 7, panel);
    EXPECT_EQ(store().GetInt("VehicleLock3"), 1);
    EXPECT_EQ(Text(), "Congratulations! You've unlocked Longhorn!");
    EXPECT_EQ(Picture(), menu->truckRewardSprite->sprite);
    EXPECT_EQ(store().GetInt("TotalCash"), 500);
    // The garage is not refreshed by the claim; browsing to the truck shows it owned.
    menu->PrevVehicle();
    // One step back from truck 0 wraps to truck 3, the last, and the blank price marks it as
    // owned.
    EXPECT_EQ(Label(menu->vehiclePrice), "");
    EXPECT_TRUE(ActiveSelf(menu->vehicleSelectButton));

    // Hidden again so that the repeated claim has to open it by itself.
    panel.panelReward->SetActive(false);
    DailyRewardClaim::Claim(e, truck, 7, panel);
    EXPECT_TRUE(panel.panelReward->activeSelf());
    EXPECT_EQ(Text(), "Congratulations! You've got 0 Longhorn!");
    EXPECT_EQ(Picture(), "day7_truck");
    EXPECT_EQ(store().GetInt("TotalCash"), 500);
    EXPECT_EQ(store().GetInt("VehicleLock3"), 1);
}

TEST_F(DailyRewardClaimTest, BoughtTruckThreeMakesTheTruckRewardAMessageOnly) {
    // The menu has already started, so the purchase must read the balance from the store at that
    // moment. It costs the full 12000, which is why 0 is left.
    store().SetInt("TotalCash", 12000);
    menu->PrevVehicle();
    menu->BuyVehicle();
    ASSERT_EQ(store().GetInt("VehicleLock3"), 1);
    DailyRewardClaim::Claim(e, {"Longhorn", -1, "day7_truck"}, 7, panel);
    EXPECT_EQ(Text(), "Congratulations! You've got -1 Longhorn!");
    // The amount of -1 appears in the message but is not booked, or the balance would be -1.
    EXPECT_EQ(store().GetInt("TotalCash"), 0);
}

// Coins are paid through the menu controller, and this scene has none. The claim must also cope
// with a panel whose handles are all empty: the balance stays at 500 and the log names the day.
TEST_F(DailyRewardClaimTest, CoinsWithoutAMenuAreReportedNotLost) {
    e.LoadSceneNow("FreeMode");
    DailyRewardClaim::Panel none;
    DailyRewardClaim::Claim(e, {"Coins", 100, "coins"}, 3, none);
    EXPECT_EQ(store().GetInt("TotalCash"), 500);
    EXPECT_TRUE(e.log().ContainsPrefix("daily reward of day 3: no menu controller"));
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(MenuTest, GarageShowsTheGameplayTrucksInTheirOrderEachWithAPrice) {
    MenuMngr& menu = StartMenu();
    // The names are copied out because the garage trucks belong to the menu scene, which the next
    // load replaces.
    std::vector<std::string> garage;
    for (auto& truck : menu.vehicles) garage.push_back(truck->name());
    ASSERT_EQ(menu.vehiclePrices.size(), garage.size());
    // Truck 0 is free and each later truck costs more than the one before, so a missing or swapped
    // price shows up here.
    EXPECT_EQ(menu.vehiclePrices[0], 0);
    for (size_t i = 1; i < menu.vehiclePrices.size(); ++i)
        EXPECT_GT(menu.vehiclePrices[i], menu.vehiclePrices[i - 1]);

    e.LoadSceneNow("GameMenu");
    auto* gm = dynamic_cast<GameMngr*>(e.FindComponentByType("GameMngr"));
    ASSERT_NE(gm, nullptr);
    std::vector<std::string> placed;
    for (auto& prefab : gm->playerVehicles) placed.push_back(prefab.name);
    // Comparing the lists checks order as well as names, so adding or moving a truck in one scene
    // requires the same change in the other.
    EXPECT_EQ(garage, placed);
}

}  // namespace
}  // namespace game::test
