#pragma once

#include <string_view>

namespace engine {
class Engine;
}
namespace kits {
class AdNetwork;
}

namespace app {

/// The autoplay's viewer of the simulated ads: it sits through full-screen ads (the network plays
/// each to its end after its countdown) or closes every other interstitial early, takes the menu's
/// 200 coins once, doubles one level's reward and refuels by ad once, and reports what was shown.
/// Main thread only; lives as long as the autoplay's engine.
class AdViewer {
public:
    explicit AdViewer(engine::Engine& engine);

    /// Once per frame while a level is played: closes every other interstitial after two seconds.
    void Tick();
    /// The menu's free-coins offer, watched to its end; true when 200 coins were paid.
    bool TakeMenuCoins();
    /// The result panel's double-reward button, watched; true when the reward was paid again.
    bool DoubleReward();
    /// Whether the one refuel by ad is still to come.
    bool refuelWanted() const { return !m_refuelled; }
    /// In a level: runs the tank dry once and takes the ad offer; true when the tank was filled by it.
    bool RefuelByAd();
    /// "ads shown: banner B, mrec M, interstitial I, rewarded R, appopen A".
    void PrintShown() const;
    /// Sends the application to the background and back, which brings up an app-open ad when allowed.
    void LeaveAndReturn();

private:
    bool Tap(std::string_view name);
    /// Runs frames until the reward popup shows (then closes it) or `seconds` pass.
    bool WaitForRewardPopup(double seconds);

    engine::Engine& m_engine;
    kits::AdNetwork* m_network;
    int m_interstitials = 0;
    double m_upSince = -1;
    bool m_refuelled = false;
};

}  // namespace app
