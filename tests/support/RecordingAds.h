#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsService.h"

namespace testing_support {

/// A stand-in advertising controller that records what the game asked of it, in order.
class RecordingAds : public engine::Component, public game::AdsService {
public:
    std::string_view TypeName() const override { return "RecordingAds"; }
    std::vector<std::string> calls;

    // Out of line: GCC 12 at -O3 misreads a literal copied into a new vector element as out of bounds.
    [[gnu::noinline]] void Record(std::string_view call) { calls.emplace_back(call); }

    void ShowBanner() override { Record("ShowBanner"); }
    void ShowMREC() override { Record("ShowMREC"); }
    void HideMREC() override { Record("HideMREC"); }
    void ShowInterstitial() override { Record("ShowInterstitial"); }
    void FetchAndCheckRewardedAd(const std::string& rewardId) override {
        Record("Rewarded:" + rewardId);
    }
    void PrivacyPolicy() override { Record("PrivacyPolicy"); }
    void MoreGames() override { Record("MoreGames"); }
    void RateUs() override { Record("RateUs"); }
    bool IsRewardedAvailable() const override { return rewardedReady; }

    /// Whether a rewarded ad counts as loaded and ready to show.
    bool rewardedReady = false;

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

/// Removes the scenes' own advertising controller, so that a stand-in registered next is the live one.
inline void RemoveAdsController(engine::Engine& e) {
    if (game::AdsManager* real = game::AdsManager::instance.Get()) e.DestroyImmediate(real->gameObject());
}

}  // namespace testing_support
