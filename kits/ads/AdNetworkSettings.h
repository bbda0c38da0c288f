#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kits/ads/AdTypes.h"

namespace kits {

/// How the simulated ad network behaves. Change them between frames on the main thread; a load or show
/// reads them when it starts.
struct AdNetworkSettings {
    /// The initialisation report, in order. The report arrives once the slowest adapter has answered.
    std::vector<AdapterStatus> adapters{{"GoogleMobileAds", AdapterState::Ready, 0.2}};
    /// Chance that a load of each format (by AdFormat) is filled: 1 always, 0 never.
    std::array<double, kAdFormatCount> fill{1, 1, 1, 1, 1};
    /// Seconds from a load request to its result.
    double latency = 0.5;
    /// Up to this many seconds, drawn from the seeded generator, are added to each latency.
    double latencyJitter = 0;
    /// The code of a load that is not filled.
    LoadError::Code loadErrorCode = LoadError::Code::NoFill;
    /// The next this-many shows of a full-screen ad fail to show.
    int failingShows = 0;
    /// The reward of a rewarded ad is reported twice.
    bool rewardTwice = false;
    /// The reward is reported after the ad has closed instead of before.
    bool rewardAfterClosed = false;
    /// A watched rewarded ad reports no reward at all.
    bool loseReward = false;
    /// The viewer clicks an interstitial through to the advertiser and comes back while it is still up:
    /// the application goes to the background and returns to the foreground.
    bool clickThrough = false;
    /// Seconds between banner refreshes (a loaded view loads a new ad).
    double bannerRefreshSeconds = 60;
    /// An app-open ad can be shown only this long after it was loaded.
    double appOpenExpirySeconds = 4 * 3600;
    /// Seconds a full-screen ad counts down before it can be closed (and a rewarded ad pays).
    double countdownSeconds = 5;
    /// When set, the viewer watches every full-screen ad to its end by itself after the countdown;
    /// otherwise it stays up until Watch or Close is called (scenarios, the autoplay, the window's button).
    bool autoWatch = false;
    /// Deliver callbacks on a new worker thread per event (as a real SDK does) instead of inline on the
    /// main thread when they fall due.
    bool threaded = false;
    uint64_t seed = 20261223;
};

}  // namespace kits
