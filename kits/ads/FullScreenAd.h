#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kits/ads/AdTypes.h"

namespace kits {

class AdNetwork;

/// A loaded interstitial, rewarded or app-open ad of the simulated ad network. Single use: it can be
/// shown once (CanShowAd turns false once shown or destroyed; a second Show does nothing). Shown, it
/// reports opened, impression and paid, then, when watched to its end, the reward (rewarded ads) and
/// closed; closed early it reports closed only. An app-open ad expires a set time after loading.
/// Main thread only; the listener's callbacks run where the network delivers them. The network must
/// outlive its ads.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    struct Listener {
        std::function<void()> onPaid;
        std::function<void()> onImpressionRecorded;
        std::function<void()> onClicked;
        std::function<void()> onFullScreenOpened;
        std::function<void()> onFullScreenClosed;
        std::function<void(const std::string&)> onFullScreenFailedToShow;
    };

    FullScreenAd(AdNetwork& network, AdFormat format, std::string adUnitId, double loadedAt);

    void SetListener(Listener listener) { m_listener = std::move(listener); }
    /// True while the ad is loaded, not yet shown, not destroyed and (app-open) not expired.
    bool CanShowAd() const;
    /// Puts the ad on screen; `onReward` (rewarded ads) receives the reward when the ad was watched.
    void Show(std::function<void(const AdReward&)> onReward = {});
    /// Drops the ad; one on screen leaves the screen without further events.
    void Destroy();

    AdFormat format() const { return m_format; }
    const std::string& adUnitId() const { return m_adUnitId; }
    bool showing() const { return m_state == State::Showing; }
    /// Seconds of the countdown left while on screen (0 once it may be closed).
    double countdownLeft() const;

private:
    friend class AdNetwork;
    enum class State { Loaded, Showing, Done, Destroyed };
    void Watch();
    void Close();
    void Finish(bool watched);

    AdNetwork& m_network;
    AdFormat m_format;
    std::string m_adUnitId;
    double m_loadedAt;
    double m_shownAt = 0;
    State m_state = State::Loaded;
    Listener m_listener;
    std::function<void(const AdReward&)> m_onReward;
};

}  // namespace kits
