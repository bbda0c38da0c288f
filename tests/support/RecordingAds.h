#pragma once

#include <algorithm>
#include <string>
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

    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void ShowMREC() override { calls.push_back("ShowMREC"); }
    void HideMREC() override { calls.push_back("HideMREC"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void FetchAndCheckRewardedAd(const std::string& rewardId) override {
        calls.push_back("Rewarded:" + rewardId);
    }
    void PrivacyPolicy() override { calls.push_back("PrivacyPolicy"); }
    void MoreGames() override { calls.push_back("MoreGames"); }
    void RateUs() override { calls.push_back("RateUs"); }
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
