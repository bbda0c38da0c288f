/*
 * Drives the advertising controller against the simulated ad network and checks what it requests,
 * shows, retries and pays out. A typical test sets the network's latency, fill or adapters, builds
 * the controller with Make(), advances time with Run() and then reads the network's counters and
 * the controller's own fields. Because time moves in steps, a deadline is usually bracketed by a
 * check shortly before it and another shortly after. The network and its counters last for a whole
 * test, so a loop over cases compares against a count read earlier or destroys the previous
 * controller first. The initialisation test builds a separate engine per case, and the back-off
 * table needs no engine at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/store/PersistentStore.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace game::test {
namespace {

using kits::AdapterState;
using kits::AdFormat;

// ---- set-up, initialisation and the back-off ----------------------------------------------------

TEST_F(AdsTest, InitialisationLogsEachAdapterAndStaggersTheFirstRequests) {
    // One row: the adapters the network reports, the two format switches, the log lines expected
    // in order, and the number of loads expected per format. The last row has no ready adapter, so
    // initialisation does not count as done and nothing is requested; the second row shows that
    // one ready adapter among three is enough.
    struct Case {
        std::vector<kits::AdapterStatus> adapters;
        bool banner, mrec;
        std::vector<std::string> lines;
        bool initialized;
        int interstitials, banners, mrecs, appOpens;
    };
    const Case cases[] = {
        {{{"A", AdapterState::Ready}}, true, true, {"Adapter: A is initialized."}, true, 1, 1, 1, 1},
        {{{"A", AdapterState::NotReady}, {"B", AdapterState::Ready}, {"C", AdapterState::NotReady}},
         true, true, {"Adapter: A not ready.", "Adapter: B is initialized.", "Adapter: C not ready."}, true, 1, 1, 1, 1},
        {{{"A", AdapterState::Ready}}, false, false, {"Adapter: A is initialized."}, true, 1, 0, 0, 1},
        {{{"A", AdapterState::NotReady}, {"B", AdapterState::NotReady}}, true, true,
         {"Adapter: A not ready.", "Adapter: B not ready."}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder folder;
        // Each case gets its own engine and store folder, so log lines and load counts start from
        // nothing. The folder is declared first and is therefore destroyed after the engine that
        // uses it.
        engine::Engine engine{engine::EngineConfig{folder.path(), true}};
        game::Boot(engine);
        engine.SetBuildOrder({{"First", {}}});
        engine.LoadSceneNow("First");
        auto* net = engine.FindSystem<kits::AdNetwork>();
        // The adapters must be in place before the controller is built, since its initialisation
        // reports on them.
        net->settings().adapters = c.adapters;
        engine.Build([&] {
            AdsManager& m = engine.CreateObject("Ads").AddComponent<AdsManager>();
            m.usingBannerAd = c.banner;
            m.usingMREC = c.mrec;
        });
        // Ten seconds is well past the last staggered request, so a count of 1 also shows that a
        // filled format is not requested again.
        engine.RunFor(10);
        std::vector<std::string> lines;
        for (const auto& line : engine.log().Lines())
            if (line.text.rfind("Adapter: ", 0) == 0) {
                // Both outcomes are expected at Error level, even the line for an adapter that is
                // ready.
                lines.push_back(line.text);
                EXPECT_EQ(line.level, engine::LogLevel::Error);
            }
        EXPECT_EQ(lines, c.lines);
        ASSERT_TRUE(AdsManager::instance);
        EXPECT_EQ(AdsManager::instance->isAdmobInitialized, c.initialized);
        EXPECT_EQ(net->loads(AdFormat::Interstitial), c.interstitials);
        EXPECT_EQ(net->loads(AdFormat::Banner), c.banners);
        EXPECT_EQ(net->loads(AdFormat::MediumRectangle), c.mrecs);
        EXPECT_EQ(net->loads(AdFormat::AppOpen), c.appOpens);
        EXPECT_EQ(net->loads(AdFormat::Rewarded), 0) << "no rewarded ad until one is asked for";
    }
}

TEST_F(AdsTest, TheFirstRequestsComeAtOnceThenAfterHalfASecondOneSecondAndTwoSeconds) {
    network->settings().adapters = {{"A", AdapterState::Ready, 0.0}};
    Make();
    std::vector<std::pair<AdFormat, double>> expected = {{AdFormat::Interstitial, 0.0},
                                                          {AdFormat::Banner, 0.5},
                                                          {AdFormat::MediumRectangle, 1.0},
                                                          {AdFormat::AppOpen, 2.0}};
    // -1 marks a format not requested yet, because 0 could be a real time. The loop covers 180
    // frames, 3 s at 60 a second, which leaves a second beyond the last expected request.
    std::array<double, kits::kAdFormatCount> first{};
    first.fill(-1);
    for (int i = 0; i < 180; ++i) {
        e.RunFrame();
        for (auto [format, at] : expected)
            if (first[static_cast<size_t>(format)] < 0 && network->loads(format) > 0)
                first[static_cast<size_t>(format)] = e.time().time();
    }
    // Offsets are taken from the interstitial's request, so the moment initialisation ends does
    // not matter. A format that was never requested keeps -1 and fails the comparison: the banner
    // would give -1 or less against 0.5. The tolerance of 0.05 s is three frames.
    const double init = first[static_cast<size_t>(AdFormat::Interstitial)];
    ASSERT_GE(init, 0);
    for (auto [format, at] : expected)
        EXPECT_NEAR(first[static_cast<size_t>(format)] - init, at, 0.05) << kits::AdFormatName(format);
}

// The wait is two to the power of the counter, capped at 256 s: 2 gives 4, 8 gives 256 and 9 still
// gives 256. The largest 32-bit counter is in the table because the power must not overflow before
// the cap applies.
TEST(AdsBackoffTest, WaitsDoubleFromFourSecondsUpTo256) {
    const std::pair<int32_t, double> table[] = {{2, 4},   {3, 8},   {4, 16},  {5, 32},  {6, 64},
                                                {7, 128}, {8, 256}, {9, 256}, {50, 256}, {INT32_MAX, 256}};
    for (auto [counter, seconds] : table) EXPECT_EQ(AdsManager::BackoffSeconds(counter), seconds) << counter;
}

TEST_F(AdsTest, EveryFormatRetriesAfter4_8_16_32_64SecondsAndASuccessResetsTheWait) {
    // With no latency a failure follows its request directly, so the gap between two requests is
    // the back-off wait itself.
    network->settings().latency = 0;
    network->settings().adapters = {{"A", AdapterState::Ready, 0.0}};
    for (AdFormat format : {AdFormat::Banner, AdFormat::MediumRectangle, AdFormat::Interstitial,
                            AdFormat::Rewarded, AdFormat::AppOpen}) {
        SCOPED_TRACE(kits::AdFormatName(format));
        // The old controller has to go before Make(), because a second one is destroyed at once
        // while the first lives. A new controller also starts with a fresh retry counter.
        if (AdsManager* old = AdsManager::instance.Get()) e.DestroyImmediate(old->gameObject());
        e.RunFrame();
        network->settings().fill.fill(0);
        AdsManager& m = Make();
        if (format == AdFormat::Rewarded) m.RequestAdmobRewardedAd();
        // The waits add up to 124 s. The first request comes at most 2 s in, so the sixth falls by
        // 126 s and inside the 128 s run.
        std::vector<double> times = RequestTimes(format, 3 + 4 + 8 + 16 + 32 + 64 + 1);
        // RequestTimes() counts changes from the load count at its start, so a request made before
        // the call does not appear and its time is put in by hand.
        if (format == AdFormat::Rewarded) times.insert(times.begin(), 0.0);  // asked for before the run
        ASSERT_GE(times.size(), 6u);
        const double waits[] = {4, 8, 16, 32, 64};
        for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(times[i + 1] - times[i], waits[i], 0.1) << i;
        // Filled from now on: the next retry succeeds and the following failure waits 4 s again.
        network->settings().fill.fill(1);
        // The seventh request is due 128 s after the sixth, which is up to 126 s into this run, so
        // 129 s catches it. It is filled, hence exactly one request.
        const std::vector<double> success = RequestTimes(format, 129);
        ASSERT_EQ(success.size(), 1u);
        network->settings().fill.fill(0);
        // Asks again directly, now with no fill, to cause one new failure. The interstitial and
        // the rewarded ad just loaded are dropped first.
        switch (format) {
            case AdFormat::Banner: m.RequestAdmobBanner(); break;
            case AdFormat::MediumRectangle: m.RequestAdmobMREC(); break;
            case AdFormat::Interstitial:
                m.interstitial.reset();
                m.RequestAdmobInterstitial();
                break;
            case AdFormat::Rewarded:
                m.rewardedAd.reset();
                m.RequestAdmobRewardedAd();
                break;
            case AdFormat::AppOpen: m.RequestAppOpenAd(); break;
        }
        // The direct request is already in the baseline, so the one time recorded is the retry.
        // Without a reset the counter would have gone on to 8 and a wait of 256 s, and this 5 s
        // run would have recorded nothing.
        const std::vector<double> after = RequestTimes(format, 5);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_NEAR(after[0], 4, 0.1);
    }
}

TEST_F(AdsTest, ADuplicateControllerGoesAtOnceAndTheFirstKeepsItsAdsAcrossLoads) {
    AdsManager& first = Make();
    Run(3);
    ASSERT_TRUE(first.IsInterstitialReady());
    // Handles are used because they can be tested after their object is destroyed, which a plain
    // reference cannot.
    engine::Handle<AdsManager> kept(first);
    engine::Handle<engine::GameObject> second;
    e.Build([&] {
        engine::GameObject& other = e.CreateObject("Ads2");
        second = other;
        other.AddComponent<AdsManager>();
    });
    EXPECT_FALSE(second) << "destroyed at once, not at the end of the frame";
    EXPECT_EQ(AdsManager::instance.Get(), kept.Get());
    e.LoadSceneNow("Second");
    Run(1);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->IsInterstitialReady());
    // Still the single load from before the scene change: the duplicate requested nothing and the
    // new scene did not restart the first controller.
    EXPECT_EQ(network->loads(AdFormat::Interstitial), 1);
    EXPECT_EQ(AdsService::Live(), static_cast<AdsService*>(kept.Get()));
}

// ---- banner and medium rectangle ----------------------------------------------------------------

TEST_F(AdsTest, TheBannerShowsOnceLoadedAndTheMediumRectangleFollowsItsWish) {
    // Three seconds cover initialisation, the staggered requests and the loads. The banner then
    // shows without being asked for, while the medium rectangle waits for ShowMREC(); its shown
    // count of 0 rules out even a brief appearance.
    AdsManager& m = Make();
    Run(3);
    EXPECT_TRUE(network->IsOnScreen(AdFormat::Banner));
    EXPECT_TRUE(m.bannerMREC);
    EXPECT_FALSE(network->IsOnScreen(AdFormat::MediumRectangle)) << "hidden as soon as it has loaded";
    EXPECT_EQ(network->shown(AdFormat::MediumRectangle), 0);
    m.ShowMREC();
    EXPECT_TRUE(network->IsOnScreen(AdFormat::MediumRectangle));
    m.HideMREC();
    EXPECT_FALSE(network->IsOnScreen(AdFormat::MediumRectangle));
    m.HideBanner();
    EXPECT_FALSE(network->IsOnScreen(AdFormat::Banner));
    EXPECT_FALSE(m.isBannerShowing);
}

TEST_F(AdsTest, WishesBeforeAViewExistsAreKeptAndAppliedWhenItLoads) {
    // A latency of one second opens a gap between request and load in which a wish can change. The
    // medium rectangle is switched off, so no view exists for it until the test requests one.
    network->settings().latency = 1.0;
    AdsManager& m = Make([](AdsManager& a) { a.usingMREC = false; });
    m.ShowMREC();  // nothing to show and nothing is created
    EXPECT_TRUE(m.isMRECShowing);
    EXPECT_FALSE(m.bannerMREC);
    m.ShowBanner();  // before initialisation: a banner is created and loads at once
    EXPECT_EQ(network->loads(AdFormat::Banner), 1);
    Run(3);
    EXPECT_EQ(network->loads(AdFormat::Banner), 2) << "replaced by the request after initialisation";
    EXPECT_TRUE(network->IsOnScreen(AdFormat::Banner));
    EXPECT_FALSE(m.bannerMREC);
    m.RequestAdmobMREC();  // as a retry would
    Run(1.2);
    EXPECT_TRUE(network->IsOnScreen(AdFormat::MediumRectangle)) << "the earlier wish holds";
    m.RequestAdmobMREC();
    // Half a second is inside the one-second load. The further second completes it, and the view
    // must then be loaded yet hidden: the latest wish counts, not the one held when the request
    // was made.
    Run(0.5);
    m.HideMREC();  // mid-load
    Run(1);
    EXPECT_TRUE(m.bannerMREC && m.bannerMREC->loaded());
    EXPECT_FALSE(network->IsOnScreen(AdFormat::MediumRectangle));
}

TEST_F(AdsTest, AFailedBannerIsDestroyedAndRetried) {
    network->settings().fill[static_cast<size_t>(AdFormat::Banner)] = 0;
    AdsManager& m = Make();
    // Long enough for the first banner request to fail but short of its retry, 4 s later. The
    // counter therefore stands at 2, its value after one failure.
    Run(1.5);
    EXPECT_FALSE(m.bannerView);
    EXPECT_EQ(m.bannerRefreshMultiplier, 2);
    m.ShowBanner();  // in the meantime a fresh banner at once
    EXPECT_TRUE(m.bannerView);
}

// ---- interstitial and app-open ad ---------------------------------------------------------------

TEST_F(AdsTest, TheInterstitialWaitsOneRealSecondBehindTheCoverEvenWithTheClockStopped) {
    AdsManager& m = Make();
    Run(3);
    ASSERT_TRUE(m.IsInterstitialReady());
    ASSERT_TRUE(m.IsAdAvailableAppOpen());
    // Stopping the game clock shows that the one-second wait runs on real time: nothing after 0.9
    // s, the ad on screen after 1.1 s.
    e.time().SetTimeScale(0);
    m.ShowInterstitial();
    EXPECT_TRUE(Active(m.loadingAdPanel));
    EXPECT_TRUE(m.showAppOpenAd);
    Run(0.9);
    EXPECT_FALSE(network->IsOnScreen(AdFormat::Interstitial));
    Run(0.2);
    EXPECT_TRUE(network->IsOnScreen(AdFormat::Interstitial));
    EXPECT_FALSE(m.showAppOpenAd);
    EXPECT_TRUE(Active(m.loadingAdPanel)) << "the cover stays behind the ad";
    // The return from a click-through to the advertiser brings up no app-open ad.
    network->SetAppState(kits::AppState::Background);
    network->SetAppState(kits::AppState::Foreground);
    Run(0.1);
    EXPECT_EQ(network->shown(AdFormat::AppOpen), 0);

    network->CloseOnScreen();
    Run(0.1);
    EXPECT_FALSE(Active(m.loadingAdPanel));
    EXPECT_EQ(network->loads(AdFormat::Interstitial), 2) << "the next one is requested at once";
    e.time().SetTimeScale(1);
    // With the 0.1 s above this is 2.6 s after closing, so the return to the app still falls
    // inside the 3 s block. The later half second takes it past 3 s, and the next return may show
    // an app-open ad.
    Run(2.5);
    network->SetAppState(kits::AppState::Foreground);  // within 3 s: no app-open ad
    Run(0.1);
    EXPECT_EQ(network->shown(AdFormat::AppOpen), 0);
    EXPECT_FALSE(m.showAppOpenAd);
    Run(0.5);
    EXPECT_TRUE(m.showAppOpenAd);
    network->SetAppState(kits::AppState::Foreground);
    Run(0.1);
    EXPECT_TRUE(network->IsOnScreen(AdFormat::AppOpen));
    EXPECT_TRUE(m.isShowingAd);
    network->SetAppState(kits::AppState::Foreground);  // a second return while it is up
    Run(0.1);
    EXPECT_EQ(network->shown(AdFormat::AppOpen), 1);
}

TEST_F(AdsTest, AskingWhileLoadingStartsNoSecondLoadAndAMissingAdShowsTheNotice) {
    // The 3 s load is still running after the first second, so asking then must neither start a
    // load nor raise the cover.
    network->settings().latency = 3;
    AdsManager& m = Make();
    Run(1);
    EXPECT_TRUE(m.isInterstitial1Loading);
    m.ShowInterstitial();
    EXPECT_EQ(network->loads(AdFormat::Interstitial), 1);
    EXPECT_FALSE(Active(m.loadingAdPanel));
    Run(3);
    ASSERT_TRUE(m.IsInterstitialReady());
    // Both calls find the ad ready and both wait one second. The first then shows it, and the
    // second, left with nothing to show, raises the no-ad notice. That is up from about 1 s and
    // has gone by 2.6 s.
    m.ShowInterstitial();
    m.ShowInterstitial();  // the second finds the first one on screen after its wait
    Run(1.1);
    EXPECT_TRUE(network->IsOnScreen(AdFormat::Interstitial));
    EXPECT_TRUE(Active(m.noAdAvailablePanel));
    Run(1.5);
    EXPECT_FALSE(Active(m.noAdAvailablePanel));
}

TEST_F(AdsTest, ShowAppOpenAdIsSwitchedAtEachMoment) {
    AdsManager& m = Make();
    EXPECT_TRUE(m.showAppOpenAd) << "created";
    Run(3);
    // An interstitial that fails to show: off after the wait, on 3 s later, and replaced by a new load.
    network->settings().failingShows = 1;
    // The show fails about one second in, so the 3 s run that follows the check at 1.1 s passes
    // the moment, 3 s after the failure, when app-open ads are permitted again.
    m.ShowInterstitial();
    Run(1.1);
    EXPECT_FALSE(m.showAppOpenAd);
    EXPECT_FALSE(Active(m.loadingAdPanel));
    Run(3);
    EXPECT_TRUE(m.showAppOpenAd);
    EXPECT_EQ(network->loads(AdFormat::Interstitial), 2);
    // A rewarded ad that shows: off, and closing it does not give it back.
    m.RequestAdmobRewardedAd();
    Run(1);
    m.FetchAndCheckRewardedAd("none");
    EXPECT_FALSE(m.showAppOpenAd);
    network->CloseOnScreen();
    // Five seconds is longer than the 3 s delay used after an interstitial, so a delayed switch
    // back on would be noticed here.
    Run(5);
    EXPECT_FALSE(m.showAppOpenAd);
    network->SetAppState(kits::AppState::Foreground);
    Run(0.1);
    EXPECT_EQ(network->shown(AdFormat::AppOpen), 0);
    // An app-open ad that closes: on 3 s after it closed; one that fails to show leaves it alone.
    m.showAppOpenAd = true;  // as a permit routine would
    network->SetAppState(kits::AppState::Foreground);
    Run(0.1);
    ASSERT_TRUE(network->IsOnScreen(AdFormat::AppOpen));
    // Cleared while the ad is up, so that finding it set at 3.1 s, but not at 2.9 s, can be put
    // down to the closing.
    m.showAppOpenAd = false;
    network->CloseOnScreen();
    Run(2.9);
    EXPECT_FALSE(m.showAppOpenAd);
    Run(0.2);
    EXPECT_TRUE(m.showAppOpenAd);
    Run(1);
    ASSERT_TRUE(m.IsAdAvailableAppOpen());
    const int loads = network->loads(AdFormat::AppOpen);
    network->settings().failingShows = 1;
    network->SetAppState(kits::AppState::Foreground);
    Run(0.2);
    // The failed show asks for a replacement ad at once and, unlike a failed interstitial, leaves
    // the permission flag on.
    EXPECT_EQ(network->loads(AdFormat::AppOpen), loads + 1);
    EXPECT_TRUE(m.showAppOpenAd);
    EXPECT_FALSE(m.isShowingAd);
}

TEST_F(AdsTest, ARequestNeverDropsTheFullScreenAdOnScreen) {
    AdsManager& m = Make();
    Run(3);
    m.RequestAdmobRewardedAd();
    Run(1);
    struct Case {
        AdFormat format;
        std::function<void()> show, request;
    };
    // The interstitial and the app-open ad are shown directly on the ad object, which skips the
    // cover and its wait. The rewarded ad was loaded above, so its normal entry point shows it
    // straight away.
    const Case cases[] = {
        {AdFormat::Interstitial, [&] { m.interstitial->Show(); }, [&] { m.RequestAdmobInterstitial(); }},
        {AdFormat::Rewarded, [&] { m.FetchAndCheckRewardedAd("Coins200"); }, [&] { m.RequestAdmobRewardedAd(); }},
        {AdFormat::AppOpen, [&] { m.appOpenAd->Show(); }, [&] { m.RequestAppOpenAd(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kits::AdFormatName(c.format));
        c.show();
        Run(0.1);
        ASSERT_TRUE(network->IsOnScreen(c.format));
        const int loads = network->loads(c.format);
        c.request();  // a retry coming due, say
        Run(0.1);
        EXPECT_TRUE(network->IsOnScreen(c.format));
        EXPECT_EQ(network->loads(c.format), loads);
        network->CloseOnScreen();
        Run(1);
        EXPECT_FALSE(network->IsOnScreen(c.format));
        // Exactly one more load: the request refused while the ad was up is not made up for on top
        // of the one caused by closing.
        EXPECT_EQ(network->loads(c.format), loads + 1) << "its closing asks for the next";
    }
}

// ---- rewarded ad --------------------------------------------------------------------------------

TEST_F(AdsTest, ARewardedRequestShowsAReadyAdAtOnceAndIgnoresAskingWhileLoading) {
    AdsManager& m = Make();
    Run(3);
    m.FetchAndCheckRewardedAd("Coins200");  // nothing loaded: the cover, a load and the 5-s wait
    EXPECT_TRUE(Active(m.loadingAdPanel));
    EXPECT_TRUE(m.isLoadingRewarded);
    // The cover is taken down by hand so that a second call raising it again would be seen.
    m.loadingAdPanel->SetActive(false);
    m.FetchAndCheckRewardedAd("Coins200");  // while loading: nothing visible
    EXPECT_FALSE(Active(m.loadingAdPanel));
    EXPECT_EQ(network->loads(AdFormat::Rewarded), 1);
    Run(1);
    EXPECT_TRUE(m.IsRewardedAvailable()) << "the ad arrived after 0.5 s";
    EXPECT_FALSE(network->IsOnScreen(AdFormat::Rewarded)) << "the wait is not cut short";
    // 5.1 s after the request, just past the fixed wait, although the ad had been ready since
    // about half a second.
    Run(4.1);
    EXPECT_TRUE(network->IsOnScreen(AdFormat::Rewarded));
    EXPECT_EQ(m.sName, "Coins200");
    network->CloseOnScreen();
    Run(1);
    ASSERT_TRUE(m.IsRewardedAvailable()) << "a closed ad starts the next load";
    // With an ad ready, the call itself shows it: no frame runs before the checks, and no cover
    // appears.
    m.FetchAndCheckRewardedAd("DoubleCoins");
    EXPECT_TRUE(network->IsOnScreen(AdFormat::Rewarded));
    EXPECT_FALSE(Active(m.loadingAdPanel));
    EXPECT_EQ(m.sName, "DoubleCoins");
}

TEST_F(AdsTest, NoRewardedAdWithinFiveSecondsShowsTheNoticeForOneAndAHalf) {
    // The notice must come whether the ad was requested and not filled or, with no ready adapter,
    // not requested at all; the second pass expects no load.
    for (bool initialised : {true, false}) {
        SCOPED_TRACE(initialised);
        if (AdsManager* old = AdsManager::instance.Get()) e.DestroyImmediate(old->gameObject());
        e.RunFrame();
        network->settings().adapters = {{"A", initialised ? AdapterState::Ready : AdapterState::NotReady}};
        network->settings().fill[static_cast<size_t>(AdFormat::Rewarded)] = 0;
        // Read again in each pass, since the first pass leaves its loads in the shared counter.
        const int loads = network->loads(AdFormat::Rewarded);
        AdsManager& m = Make();
        Run(3);
        m.FetchAndCheckRewardedAd("Coins200");
        EXPECT_EQ(network->loads(AdFormat::Rewarded), loads + (initialised ? 1 : 0));
        // The cover is still up at 4.9 s and replaced by the notice at 5.1 s. The notice then has
        // 1.5 s, so it is gone by 6.6 s.
        Run(4.9);
        EXPECT_TRUE(Active(m.loadingAdPanel));
        Run(0.2);
        EXPECT_FALSE(Active(m.loadingAdPanel));
        EXPECT_TRUE(Active(m.noAdAvailablePanel));
        Run(1.5);
        EXPECT_FALSE(Active(m.noAdAvailablePanel));
        EXPECT_FALSE(m.userGranted());
    }
}

// ---- reward dispatch ----------------------------------------------------------------------------

TEST_F(AdsTest, AWatchedAdPaysOnceInTheNextLateFrameHoweverItsRewardIsReported) {
    // The flags set how the network reports the reward: twice, after the closing event, or not at
    // all. Only the lost one pays nothing; a double report still pays once.
    struct Case {
        const char* name;
        bool twice, afterClosed, lost;
        int paid;
    };
    const Case cases[] = {{"once", false, false, false, 1},
                          {"reported twice", true, false, false, 1},
                          {"after closed", false, true, false, 1},
                          {"twice after closed", true, true, false, 1},
                          {"lost", false, false, true, 0}};
    AdsManager& m = Make();
    auto* popup = dynamic_cast<RewardPopup*>(e.FindComponentByType("RewardPopup"));
    Run(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network->settings().rewardTwice = c.twice;
        network->settings().rewardAfterClosed = c.afterClosed;
        network->settings().loseReward = c.lost;
        m.RequestAdmobRewardedAd();
        Run(1);
        m.FetchAndCheckRewardedAd("Coins200");
        ASSERT_TRUE(network->IsOnScreen(AdFormat::Rewarded));
        network->WatchOnScreen();
        // Payouts are counted by the popup opening. It is closed each time, so a second payout
        // within the 30 frames would open it again and make the count 2.
        int paid = 0;
        for (int frame = 0; frame < 30; ++frame) {
            e.RunFrame();
            if (Active(popup->PopupPanel)) {
                ++paid;
                EXPECT_EQ(popup->Popuptext->text, "Congratulations you have  200 Coins!");
                popup->popupclose();
            }
        }
        EXPECT_EQ(paid, c.paid);
    }
}

TEST_F(AdsTest, CallbacksAfterTheControllerIsGoneDoNothing) {
    // The long latency keeps load results outstanding when the controller is destroyed; the 5 s
    // run afterwards is long enough for them to arrive.
    network->settings().latency = 2;
    AdsManager& m = Make();
    Run(3);
    m.RequestAdmobRewardedAd();
    Run(2.1);
    m.FetchAndCheckRewardedAd("Coins200");
    ASSERT_TRUE(network->IsOnScreen(AdFormat::Rewarded));
    m.ShowBanner();
    m.RequestAdmobInterstitial();
    network->SetAppState(kits::AppState::Foreground);
    network->WatchOnScreen();
    // From here on `m` refers to a destroyed object, so the checks go through the static
    // accessors.
    e.DestroyImmediate(m.gameObject());
    EXPECT_FALSE(AdsService::Live());
    Run(5);  // load results, view events, the reward and the app state arrive for no one
    EXPECT_FALSE(AdsManager::instance);
}

TEST_F(AdsTest, LinksOpenTheAccountsPagesAndRateUsOnlyOnAndroid) {
    // Selects a store other than the one whose privacy page is expected: the privacy link ignores
    // the selection, while the link to more games follows it.
    AdsManager& m = Make([](AdsManager& a) { a.selectStore = Stores::Halvette; });
    const auto& opened = e.platform().urls().opened();
    m.PrivacyPolicy();
    m.MoreGames();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], StoreLinks::PrivacyPolicyUrl(Stores::Brindlecove));
    EXPECT_EQ(opened[1], StoreLinks::MoreGamesUrl(Stores::Halvette));
    // The counts are running totals, so order matters: two links are already open, the first two
    // platforms add none, and Android adds the third.
    const std::pair<engine::RuntimePlatform, size_t> platforms[] = {
        {engine::RuntimePlatform::Other, 2}, {engine::RuntimePlatform::IPhonePlayer, 2},
        {engine::RuntimePlatform::Android, 3}};
    for (auto [platform, count] : platforms) {
        e.platform().platform = platform;
        m.RateUs();
        EXPECT_EQ(opened.size(), count);
    }
    EXPECT_EQ(opened.back(), StoreLinks::AppDetailsUrl(e.platform().applicationIdentifier));
}

}  // namespace
}  // namespace game::test
