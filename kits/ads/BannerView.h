#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kits/ads/AdTypes.h"

namespace kits {

class AdNetwork;

/// A banner or medium-rectangle view of the simulated ad network at a screen position. Created
/// invisible; once an ad has loaded it is visible unless hidden, and it loads a fresh ad at the
/// network's refresh interval. Show, Hide, LoadAd and Destroy are safe at any moment, also mid-load;
/// a destroyed view reports nothing more. Main thread only; the listener's callbacks run wherever the
/// network delivers them (a worker thread in threaded mode). The network must outlive its views.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    struct Listener {
        std::function<void()> onAdLoaded;
        std::function<void(const LoadError&)> onAdFailedToLoad;
        std::function<void()> onPaid;
        std::function<void()> onImpressionRecorded;
        std::function<void()> onClicked;
        std::function<void()> onFullScreenOpened;
        std::function<void()> onFullScreenClosed;
    };

    BannerView(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position);

    /// Replaces the listener; events already delivered are not repeated.
    void SetListener(Listener listener) { m_listener = std::move(listener); }
    /// Starts loading an ad (counted as a load request of the view's format).
    void LoadAd();
    void Show();
    void Hide();
    void Destroy();

    bool visible() const { return m_visible; }
    bool loaded() const { return m_loaded; }
    bool destroyed() const { return m_destroyed; }
    AdSize size() const { return m_size; }
    AdPosition position() const { return m_position; }
    const std::string& adUnitId() const { return m_adUnitId; }
    /// MediumRectangle for the 300x250 size, Banner otherwise.
    AdFormat format() const;

private:
    friend class AdNetwork;
    /// True once for each requested ad, the first time the network finds it visible.
    bool TakeFirstSight();
    void StartLoad(bool counted);
    void LoadResult(unsigned generation, bool filled, LoadError error);

    AdNetwork& m_network;
    std::string m_adUnitId;
    AdSize m_size;
    AdPosition m_position;
    Listener m_listener;
    unsigned m_generation = 0;  // a load or refresh of an older generation is void
    bool m_loaded = false;
    bool m_hidden = false;
    bool m_visible = false;
    bool m_destroyed = false;
    bool m_counted = false;
};

}  // namespace kits
