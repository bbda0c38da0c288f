#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "kits/ads/AdNetworkSettings.h"
#include "kits/ads/BannerView.h"
#include "kits/ads/FullScreenAd.h"

namespace kits {

/// A simulated mobile ad network that behaves like a real ads SDK: initialisation with a report of its
/// mediation adapters, banner views, and interstitial, rewarded and app-open ads loaded with a
/// completion callback, with fill, latency and failures set by AdNetworkSettings. No network is
/// reached and no real ad is ever shown.
///
/// Time is its own: it runs on the real seconds the frame loop hands FrameEnd (the virtual clock in
/// headless runs), so ads load while the game is paused. State changes happen on the main thread when
/// they fall due; the callbacks then run inline (deterministic mode, seeded) or each on a new worker
/// thread (threaded mode), in order for each ad. A caller must hand callbacks over to its own thread.
/// Owned by the engine as a system; all operations main thread only.
class AdNetwork : public engine::EngineSystem {
public:
    using InitCallback = std::function<void(const std::vector<AdapterStatus>&)>;
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadError>)>;

    explicit AdNetwork(AdNetworkSettings settings = {});
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    AdNetworkSettings& settings() { return m_settings; }
    /// Re-seeds the generator that decides fill and latency jitter.
    void Seed(uint64_t seed) { m_random.seed(seed); }

    /// Reports the adapters' states once the slowest has answered.
    void Initialize(InitCallback done);
    bool initialized() const { return m_initialized; }

    /// The application-state event: listeners hear foreground and background moves.
    int AddAppStateListener(std::function<void(AppState)> listener);
    void RemoveAppStateListener(int id);
    /// The application moved (the platform reports it; scenarios and the window call it).
    void SetAppState(AppState state);
    AppState appState() const { return m_appState; }

    std::shared_ptr<BannerView> CreateBannerView(std::string adUnitId, AdSize size, AdPosition position);
    /// Loads an interstitial, rewarded or app-open ad; `done` gets the ad or the load error.
    void Load(AdFormat format, std::string adUnitId, LoadCallback done,
              ScreenOrientation orientation = ScreenOrientation::Landscape);

    /// The full-screen ad on screen, or nullptr.
    FullScreenAd* onScreen() const { return m_onScreen.lock().get(); }
    /// Banner views alive now (visible or not).
    std::vector<std::shared_ptr<BannerView>> bannerViews() const;
    /// The first visible banner view of `format` (banner or medium rectangle), or nullptr. Allocates nothing.
    const BannerView* VisibleView(AdFormat format) const;
    /// A banner view of `format` is visible, or a full-screen ad of `format` is up.
    bool IsOnScreen(AdFormat format) const;
    /// The viewer watches the ad on screen to its end (reward included) / closes it at once.
    void WatchOnScreen();
    void CloseOnScreen();

    /// Ads of `format` put on screen, and load requests of `format`, since the start.
    int shown(AdFormat format) const { return m_shown[static_cast<size_t>(format)]; }
    int loads(AdFormat format) const { return m_loads[static_cast<size_t>(format)]; }

    double now() const { return m_now; }
    /// Nothing falls due within `seconds` and every worker thread has delivered its callback.
    bool Quiet(double seconds = 0) const;
    /// Moves the network's clock on and performs what fell due.
    void Advance(double seconds);
    void FrameEnd(double realDt) override { Advance(realDt); }
    /// Drops what is pending and waits for the worker threads.
    void BeforeShutdown() override;

private:
    friend class BannerView;
    friend class FullScreenAd;

    struct Step {
        double due;
        uint64_t order;
        std::function<void()> run;
    };
    struct Chain {
        std::thread tail;
        std::shared_ptr<std::atomic<bool>> done;
    };

    /// Runs `step` on the main thread `delay` seconds from now.
    void Schedule(double delay, std::function<void()> step);
    /// Delivers `callback` for `source` (ordered per source): inline or on a new thread.
    void Emit(const void* source, std::function<void()> callback);
    double LoadDelay();
    bool Fills(AdFormat format);
    void CountShown(AdFormat format) { ++m_shown[static_cast<size_t>(format)]; }
    void CountLoad(AdFormat format) { ++m_loads[static_cast<size_t>(format)]; }
    void JoinFinishedThreads(bool all);

    AdNetworkSettings m_settings;
    std::mt19937_64 m_random;
    double m_now = 0;
    uint64_t m_order = 0;
    std::vector<Step> m_steps;
    bool m_initialized = false;
    bool m_shutDown = false;
    AppState m_appState = AppState::Foreground;
    std::map<int, std::function<void(AppState)>> m_appListeners;
    int m_nextListener = 1;
    std::vector<std::weak_ptr<BannerView>> m_views;
    std::weak_ptr<FullScreenAd> m_onScreen;
    std::array<int, kAdFormatCount> m_shown{};
    std::array<int, kAdFormatCount> m_loads{};
    std::map<const void*, Chain> m_chains;
};

}  // namespace kits
