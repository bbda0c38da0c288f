#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "game/ads/AdsService.h"
#include "game/ads/StoreLinks.h"
#include "kits/ads/AdNetwork.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// The game's one advertising controller and the only code that talks to the ad network: it
/// initialises it, loads and shows the banner, medium rectangle, interstitial, rewarded and app-open
/// ads, retries failed loads with a shared back-off, pays watched rewarded ads by reward id and opens
/// the publisher's pages. No full-screen ad opens over another: an interstitial due while an ad is on
/// screen is skipped, a rewarded ad the player waited for comes once that ad has closed, and a load
/// request never drops the ad on screen. The first controller created survives every scene load (its
/// object moves to the survivors); a later one destroys its object at once. Main thread only: every
/// network callback is handed to the engine's main-thread queue, except the reward, which only sets a
/// flag paid late in the next frame. A callback that arrives after the controller is gone does nothing.
class AdsManager : public engine::Component, public AdsService {
public:
    static constexpr std::string_view kTypeName = "AdsManager";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    // Configuration (scene data).
    std::string admobBannerID;
    std::string admobBannerMRECID;
    std::string admobInterstitialID1;
    std::string admobAppOpenAdID;
    std::string admobRewardedID;
    Stores selectStore = Stores::Brindlecove;
    bool usingBannerAd = true;
    bool usingMREC = false;
    bool isUsingAdaptiveBanner = false;
    kits::AdPosition selectAdmobAdPosition = kits::AdPosition::Bottom;
    kits::AdPosition MRECBannerPosition = kits::AdPosition::Center;
    engine::Handle<engine::GameObject> loadingAdPanel;
    engine::Handle<engine::GameObject> noAdAvailablePanel;

    // Run-time state.
    static engine::Handle<AdsManager> instance;
    bool isAdmobInitialized = false;
    kits::ScreenOrientation appOpenAdOrientation = kits::ScreenOrientation::Landscape;
    std::shared_ptr<kits::BannerView> bannerView;
    std::shared_ptr<kits::BannerView> bannerMREC;
    std::shared_ptr<kits::FullScreenAd> interstitial;
    std::shared_ptr<kits::FullScreenAd> appOpenAd;
    std::shared_ptr<kits::FullScreenAd> rewardedAd;
    bool isBannerShowing = false;
    bool isMRECShowing = false;
    bool isInterstitial1Loading = false;
    bool isLoadingRewarded = false;
    bool showAppOpenAd = true;
    bool isShowingAd = false;
    int32_t bannerRefreshMultiplier = 1;
    int32_t mrecRefreshMultiplier = 1;
    int32_t interstitialRefreshMultiplier = 1;
    int32_t rewardedRefreshMultiplier = 1;
    int32_t appopenRefreshMultiplier = 1;
    /// Reward id of the rewarded ad last asked to show; never cleared.
    std::string sName;
    /// Set by the reward callback (any thread), cleared and paid by the late-frame dispatch.
    bool userGranted() const { return m_userGrantedReward->load(); }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Links.
    void PrivacyPolicy() override;
    void MoreGames() override;
    void RateUs() override;

    // Banner and medium rectangle.
    void ShowBanner() override;
    void HideBanner();
    void ShowMREC() override;
    void HideMREC() override;
    void RequestAdmobBanner();
    void RequestAdmobMREC();

    // Interstitial and app-open ad.
    void ShowInterstitial() override;
    bool IsInterstitialReady() const;
    bool IsAdAvailableAppOpen() const;
    void RequestAdmobInterstitial();
    void RequestAppOpenAd();
    void OnAppStateChanged(kits::AppState state);

    // Rewarded ad.
    void FetchAndCheckRewardedAd(const std::string& rewardID) override;
    bool IsRewardedAvailable() const override;
    void RequestAdmobRewardedAd();
    /// Pays the reward of `sName`; called by the late-frame dispatch.
    void GetReward();

    /// Seconds the back-off waits before the next request after a failure with `counter` already raised.
    static double BackoffSeconds(int32_t counter);

private:
    kits::AdNetwork* Network() const;
    /// Hands work for this controller to the main thread (callable from any thread); the work runs
    /// only while the controller lives.
    using MainThreadPost = std::function<void(std::function<void(AdsManager&)>)>;
    MainThreadPost MainThread();
    void RetryAfterFailure(int32_t& counter, const char* request);
    void SetActive(const engine::Handle<engine::GameObject>& object, bool active);

    void OnInitialized(const std::vector<kits::AdapterStatus>& statuses);
    void ListenToAdEvents();
    void ListenToAdEventsmrec();
    void OnBannerLoaded(std::shared_ptr<kits::BannerView> view);
    void OnBannerFailed(std::shared_ptr<kits::BannerView> view);
    void OnMrecLoaded(std::shared_ptr<kits::BannerView> view);
    void OnMrecFailed(std::shared_ptr<kits::BannerView> view);
    void OnInterstitialLoaded(std::shared_ptr<kits::FullScreenAd> ad, std::optional<kits::LoadError> error);
    void OnInterstitialEnded(std::shared_ptr<kits::FullScreenAd> ad);
    void OnAppOpenLoaded(std::shared_ptr<kits::FullScreenAd> ad, std::optional<kits::LoadError> error);
    void OnAppOpenOpened(std::shared_ptr<kits::FullScreenAd> ad);
    void OnAppOpenClosed(std::shared_ptr<kits::FullScreenAd> ad);
    void OnAppOpenFailedToShow(std::shared_ptr<kits::FullScreenAd> ad);
    void OnRewardedLoaded(std::shared_ptr<kits::FullScreenAd> ad, std::optional<kits::LoadError> error);
    void OnRewardedClosed(std::shared_ptr<kits::FullScreenAd> ad);
    void ShowAdIfAvailable();
    /// An interstitial, rewarded or app-open ad other than `except` is on screen.
    bool FullScreenAdShowing(const kits::FullScreenAd* except = nullptr) const;
    void ShowRewardedAd(const std::string& rewardId);
    static void Drop(std::shared_ptr<kits::BannerView>& view);
    static void Drop(std::shared_ptr<kits::FullScreenAd>& ad);

    engine::Routine ShowingInterstitial();
    engine::Routine PermitAppOpenAdShow();
    engine::Routine Wait5SecondsForRewardedAd(std::string rewardId);
    engine::Routine HideNoAdPanel();

    bool m_duplicate = false;
    /// Rewarded ads put on screen so far; a wait for an ad that another request already answered ends.
    uint64_t m_rewardedShows = 0;
    int m_appStateListener = 0;
    std::shared_ptr<std::atomic<bool>> m_userGrantedReward = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace game
