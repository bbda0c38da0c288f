#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// What the menu and gameplay scenes ask of the advertising controller. The controller (a surviving
/// component) implements it and registers itself; every caller goes through Live(), the one place that
/// tests whether there is a controller, and skips its ad request when there is none. Main thread only.
class AdsService {
public:
    virtual ~AdsService() = default;

    virtual void ShowBanner() = 0;
    virtual void ShowMREC() = 0;
    virtual void HideMREC() = 0;
    virtual void ShowInterstitial() = 0;
    /// Shows a rewarded ad (loading one first when needed) and pays `rewardId` once it was watched.
    virtual void FetchAndCheckRewardedAd(const std::string& rewardId) = 0;
    /// True when a rewarded ad is loaded and can be shown now; a controller without rewarded ads says no.
    virtual bool IsRewardedAvailable() const { return false; }
    virtual void PrivacyPolicy() = 0;
    virtual void MoreGames() = 0;
    virtual void RateUs() = 0;

    /// The registered controller, or nullptr when none exists (or it was destroyed).
    static AdsService* Live();
    /// Makes `controller` the live one unless a live one is registered already (the first one wins).
    /// `controller` must also be an AdsService; anything else is ignored.
    static void Register(engine::Component& controller);

private:
    static engine::Handle<engine::Component> s_controller;
};

}  // namespace game
