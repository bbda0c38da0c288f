/*
 * Drives the ad network through loading, showing, expiry and shutdown by moving its clock with
 * Advance, in seconds. A load is requested first and reports to its callback or listener once
 * enough time has passed, so the tests advance between a request and its checks. Full-screen ads
 * come back through a callback and then get a listener, while a banner view keeps one listener
 * across its loads. The last test runs the callbacks on worker threads and has to wait for them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "kits/ads/AdNetwork.h"

namespace kits {
namespace {

// The callbacks hold a reference to the caller's vector, so it must outlive every event the ad can
// still send.
FullScreenAd::Listener Recording(std::vector<std::string>& events) {
    FullScreenAd::Listener l;
    l.onPaid = [&events] { events.push_back("paid"); };
    l.onImpressionRecorded = [&events] { events.push_back("impression"); };
    l.onFullScreenOpened = [&events] { events.push_back("opened"); };
    l.onFullScreenClosed = [&events] { events.push_back("closed"); };
    return l;
}

TEST(AdNetworkTest, ABannerViewIsInvisibleUntilLoadedAndHideShowDestroyAreSafeMidLoad) {
    AdNetwork network;
    int loaded = 0;
    auto view = network.CreateBannerView("u", AdSize::Banner(), AdPosition::Top);
    BannerView::Listener listener;
    listener.onAdLoaded = [&] { ++loaded; };
    view->SetListener(listener);
    EXPECT_FALSE(view->visible());
    view->LoadAd();
    // The load is still running at 0.4 s and done by 0.6 s, so the Hide and Show below fall in the
    // middle of it.
    network.Advance(0.4);
    EXPECT_FALSE(view->visible());
    view->Hide();
    view->Show();
    network.Advance(0.2);
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(loaded, 1);
    view->Hide();
    view->LoadAd();
    network.Advance(1);
    EXPECT_FALSE(view->visible()) << "a hidden view stays hidden when its next ad loads";
    EXPECT_EQ(loaded, 2);
    // No LoadAd is called here: the view requests its next ad itself, hidden or not, and the extra
    // second lets that load finish.
    network.Advance(60.5);
    network.Advance(1);
    EXPECT_EQ(loaded, 3) << "refreshed";
    // Destroyed while this load is pending, so neither the listener's count nor the network's
    // moves past 3.
    view->LoadAd();
    view->Destroy();
    network.Advance(120);
    EXPECT_EQ(loaded, 3) << "a destroyed view reports nothing";
    EXPECT_EQ(network.loads(AdFormat::Banner), 3);
    auto mrec = network.CreateBannerView("m", AdSize::MediumRectangle(), AdPosition::Center);
    EXPECT_EQ(mrec->format(), AdFormat::MediumRectangle);
    EXPECT_EQ(mrec->size().width, 300);
    EXPECT_EQ(mrec->size().height, 250);
    EXPECT_EQ(AdSize::AnchoredAdaptive(1280).width, 1280);
}

TEST(AdNetworkTest, LoadErrorsCarryTheirCodeAndAnAdIsSingleUseWithItsEventsInOrder) {
    AdNetwork network;
    std::optional<LoadError> error;
    // A fill of 0 makes every interstitial load fail with the chosen code; the rewarded format
    // keeps its own fill and loads below.
    network.settings().fill[static_cast<size_t>(AdFormat::Interstitial)] = 0;
    for (auto code : {LoadError::Code::InternalError, LoadError::Code::InvalidRequest,
                      LoadError::Code::NetworkError, LoadError::Code::NoFill}) {
        network.settings().loadErrorCode = code;
        network.Load(AdFormat::Interstitial, "u", [&](std::shared_ptr<FullScreenAd> ad, std::optional<LoadError> e) {
            EXPECT_FALSE(ad);
            // The value survives into the next pass, so from the second pass on it is the code
            // comparison that shows the callback ran again.
            error = e;
        });
        network.Advance(1);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, code);
    }

    std::shared_ptr<FullScreenAd> ad;
    network.Load(AdFormat::Rewarded, "r", [&](std::shared_ptr<FullScreenAd> a, std::optional<LoadError>) { ad = a; });
    network.Advance(1);
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    ad->SetListener(Recording(events));
    ASSERT_TRUE(ad->CanShowAd());
    // The reward has its own callback, not a listener event; writing to the same vector lets its
    // place between "paid" and "closed" be checked.
    ad->Show([&](const AdReward&) { events.push_back("reward"); });
    EXPECT_FALSE(ad->CanShowAd());
    ad->Show();  // a second show does nothing
    network.Advance(0);
    EXPECT_TRUE(network.IsOnScreen(AdFormat::Rewarded));
    network.WatchOnScreen();
    network.Advance(0);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid", "reward", "closed"}));
    EXPECT_EQ(network.shown(AdFormat::Rewarded), 1);
    EXPECT_FALSE(network.onScreen());
}

TEST(AdNetworkTest, AnAppOpenAdExpiresFourHoursAfterLoading) {
    AdNetwork network;
    std::shared_ptr<FullScreenAd> ad;
    network.Load(AdFormat::AppOpen, "a", [&](std::shared_ptr<FullScreenAd> a, std::optional<LoadError>) { ad = a; });
    network.Advance(1);
    ASSERT_TRUE(ad);
    // The ad arrived during the first second, so its age is 14390 to 14391 s here, under the 14400
    // s of four hours, and at least 14410 s after the next step.
    network.Advance(4 * 3600 - 10);
    EXPECT_TRUE(ad->CanShowAd());
    network.Advance(20);
    EXPECT_FALSE(ad->CanShowAd());
}

TEST(AdNetworkTest, ThreadedModeCallsBackFromWorkerThreadsInOrder) {
    AdNetwork network;
    network.settings().threaded = true;
    const auto main = std::this_thread::get_id();
    std::atomic<int> initReports{0};
    // Starts true and is only ever and-ed, so a single report on the main thread would leave it
    // false.
    std::atomic<bool> foreign{true};
    network.Initialize([&](const std::vector<AdapterStatus>& report) {
        foreign = foreign && std::this_thread::get_id() != main;
        EXPECT_EQ(report.size(), 1u);
        ++initReports;
    });
    std::shared_ptr<FullScreenAd> ad;
    std::mutex mutex;
    network.Load(AdFormat::Interstitial, "i", [&](std::shared_ptr<FullScreenAd> a, std::optional<LoadError>) {
        std::lock_guard lock(mutex);
        ad = a;
    });
    // Advance can return before the workers have delivered their callbacks, hence the wait for
    // Quiet before anything is checked.
    network.Advance(1);
    while (!network.Quiet()) std::this_thread::yield();
    EXPECT_EQ(initReports, 1);
    EXPECT_TRUE(foreign);
    std::lock_guard lock(mutex);
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    ad->SetListener(Recording(events));
    ad->Show();
    network.Advance(0);
    network.CloseOnScreen();
    network.Advance(0);
    network.BeforeShutdown();  // joins the threads
    // Read only after the join, because the vector has no lock and the workers write to it.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
}

}  // namespace
}  // namespace kits
