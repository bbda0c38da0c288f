#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/game/ads/AdsTestSupport.h"

namespace game::test {
namespace {

constexpr double kForever = 1e6;

/// Runs frames until nothing is pending in the network and every worker thread has
/// delivered, then drains the main-thread queue.
void Settle(engine::Engine& e, kits::AdNetwork& network) {
    for (int i = 0; i < 200000; ++i) {
        e.RunFrame();
        if (network.Quiet(kForever)) break;
        std::this_thread::yield();
    }
    e.RunFrame(0);
    e.RunFrame(0);
}

// Every format loads and reports from worker threads (a new thread per event) while the main thread
// runs frames; over seeded sequences of watched and closed ads, app-state moves and reward
// reports (once, twice, after closed, lost) each watched ad pays exactly once and nothing races.
TEST_F(AdsTest, CallbacksFromWorkerThreadsPayEachWatchedAdExactlyOnce) {
    kits::AdNetworkSettings& s = network->settings();
    s.threaded = true;
    s.latency = 0;
    s.bannerRefreshSeconds = 1e9;
    AdsManager& m = Make();
    auto* popup = dynamic_cast<RewardPopup*>(e.FindComponentByType("RewardPopup"));
    for (int i = 0; i < 200 && !m.isAdmobInitialized; ++i) {
        Run(0.5);
        Settle(e, *network);
    }
    ASSERT_TRUE(m.isAdmobInitialized);
    Run(3);  // the staggered first requests
    Settle(e, *network);

    std::mt19937 random(20261223);
    // HAULROAD_AD_SEQUENCES sets another number of sequences.
    const char* wanted = std::getenv("HAULROAD_AD_SEQUENCES");
    const int sequences = wanted != nullptr ? std::max(1, std::atoi(wanted)) : 1000;
    int watched = 0, paid = 0;
    auto countPaid = [&] {
        if (Active(popup->PopupPanel)) {
            ++paid;
            popup->popupclose();
        }
    };
    for (int seq = 0; seq < sequences; ++seq) {
        const unsigned r = random();
        s.rewardTwice = (r & 1) != 0;
        s.rewardAfterClosed = (r & 2) != 0;
        s.loseReward = (r % 17) == 0;
        m.RequestAdmobRewardedAd();
        m.RequestAdmobInterstitial();
        if ((r & 8) != 0) m.RequestAdmobBanner();
        if ((r & 16) != 0) m.RequestAdmobMREC();
        Settle(e, *network);
        countPaid();
        if (!m.IsRewardedAvailable()) continue;
        m.FetchAndCheckRewardedAd("Coins200");
        if ((r & 32) != 0) m.ShowInterstitial();
        network->SetAppState((r & 64) != 0 ? kits::AppState::Background : kits::AppState::Foreground);
        Settle(e, *network);
        if (network->IsOnScreen(kits::AdFormat::Rewarded)) {
            const bool watch = (r & 128) != 0;
            if (watch) {
                network->WatchOnScreen();
                if (!s.loseReward) ++watched;
            } else {
                network->CloseOnScreen();
            }
        }
        Settle(e, *network);
        countPaid();
        network->CloseOnScreen();  // an interstitial or app-open ad that came up meanwhile
        Settle(e, *network);
        countPaid();
    }
    Settle(e, *network);
    countPaid();
    EXPECT_GT(watched, sequences / 4);
    EXPECT_EQ(paid, watched);
}

}  // namespace
}  // namespace game::test
