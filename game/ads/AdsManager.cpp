/*
 * Runs the game's ads from one long-lived controller: it loads them, shows them and asks for the
 * next. Awake claims the static instance, Start initialises the network, and OnInitialized begins
 * the first loads. Network callbacks are posted to the main thread, where a handler first checks
 * that the ad is still the current one; a failed load schedules a later request.
 * FullScreenAdShowing, isShowingAd and showAppOpenAd decide whether another full-screen ad may
 * open. A watched rewarded ad sets a shared atomic flag, which LateUpdate turns into one GetReward
 * call.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ads/RewardPopup.h"
#include "game/gameplay/GameMngr.h"
#include "game/menu/MenuMngr.h"
#include "kits/vehicle/VehicleController.h"

namespace game {

engine::Handle<AdsManager> AdsManager::instance;

namespace {
// These three delays spread the first loads after initialisation: the interstitial is requested at
// once, the banner after 0.5 seconds, the medium rectangle after 1 and the app-open ad after 2.
constexpr double kBannerRequestDelay = 0.5;
constexpr double kMrecRequestDelay = 1.0;
constexpr double kAppOpenRequestDelay = 2.0;
constexpr double kInterstitialWait = 1.0;  // real seconds
constexpr double kAppOpenPermitDelay = 3.0;
constexpr double kRewardedWait = 5.0;
constexpr double kNoAdNoticeSeconds = 1.5;
// Stops the doubling at 2^8, so a retry waits at most 256 seconds.
constexpr int32_t kBackoffExponentCap = 8;
}  // namespace

// Doubles the wait with each failure: counter 2 gives 4 seconds, 3 gives 8, and 8 or more gives
// 256. A negative counter is clamped to 0 and gives 1 second.
double AdsManager::BackoffSeconds(int32_t counter) {
    return std::ldexp(1.0, std::clamp(counter, 0, kBackoffExponentCap));
}

kits::AdNetwork* AdsManager::Network() const {
    return engine().FindSystem<kits::AdNetwork>();
}

// Returns a function that network callbacks use to reach this controller. It captures a handle
// instead of `this`, and the handle is resolved only when the posted work runs, so work that
// arrives after the controller is gone is dropped. The engine is held by plain pointer and must
// outlive the callbacks.
AdsManager::MainThreadPost AdsManager::MainThread() {
    engine::Engine* e = &engine();
    engine::Handle<AdsManager> self(this);
    return [e, self](std::function<void(AdsManager&)> work) {
        e->Post([self, work = std::move(work)] {
            if (AdsManager* m = self.Get()) work(*m);
        });
    };
}

void AdsManager::SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Destroy is called before the pointer is released because other shared pointers, such as a
// handler's argument, may still hold the view. Afterwards the field is null, which the rest of the
// class reads as "none loaded".
void AdsManager::Drop(std::shared_ptr<kits::BannerView>& view) {
    if (view) view->Destroy();
    view.reset();
}

void AdsManager::Drop(std::shared_ptr<kits::FullScreenAd>& ad) {
    if (ad) ad->Destroy();
    ad.reset();
}

// Raises the counter before computing the wait. A successful load sets the counter to 1, so the
// next failures in a row wait 4, 8, 16 seconds and so on. The increment stops at the int32_t
// maximum, since signed overflow would be undefined.
void AdsManager::RetryAfterFailure(int32_t& counter, const char* request) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
    Invoke(request, BackoffSeconds(counter));
}

// ---- creation, scene start, initialisation ------------------------------------------------------

void AdsManager::Awake() {
    if (AdsManager* first = instance.Get(); first != nullptr && first != this) {
        // A later controller: the first keeps its ads, flags and counters.
        m_duplicate = true;
        // m_duplicate is set before this call so that OnDestroy returns early and leaves the
        // network listener and the static instance of the first controller alone.
        engine().DestroyImmediate(gameObject());
        return;
    }
    instance = engine::Handle<AdsManager>(this);
    // Only a root object is marked to survive scene loads here; under a parent, the controller
    // lives as long as that parent does.
    if (gameObject().parent() == nullptr) engine().DontDestroyOnLoad(gameObject());
    AdsService::Register(*this);
    if (kits::AdNetwork* network = Network())
        m_appStateListener = network->AddAppStateListener([post = MainThread()](kits::AppState state) {
            post([state](AdsManager& m) { m.OnAppStateChanged(state); });
        });
}

void AdsManager::OnDestroy() {
    // A duplicate returned from Awake before it registered anything, so it has nothing to undo.
    if (m_duplicate) return;
    // The listener goes first, then the ads, so no new app-state event is taken on while the ads
    // are being dropped.
    if (kits::AdNetwork* network = Network()) network->RemoveAppStateListener(m_appStateListener);
    Drop(bannerView);
    Drop(bannerMREC);
    Drop(interstitial);
    Drop(appOpenAd);
    Drop(rewardedAd);
    // Cleared when it still points here or no longer resolves; a handle to another live controller
    // is left in place.
    if (instance.Get() == this || !instance) instance.Reset();
}

void AdsManager::Start() {
    if (m_duplicate) return;
    const engine::Resolution& screen = engine().platform().currentResolution();
    // The orientation is read once and used for later app-open requests. A square screen counts as
    // landscape; 1080 by 1920 gives portrait.
    appOpenAdOrientation =
        screen.width >= screen.height ? kits::ScreenOrientation::Landscape : kits::ScreenOrientation::Portrait;
    // Set before any banner exists: OnBannerLoaded reads this flag and hides the banner if it is
    // false.
    if (usingBannerAd) isBannerShowing = true;
    if (kits::AdNetwork* network = Network())
        network->Initialize([post = MainThread()](const std::vector<kits::AdapterStatus>& statuses) {
            post([statuses](AdsManager& m) { m.OnInitialized(statuses); });
        });
}

// One ready adapter is enough to begin. If none is ready, isAdmobInitialized is left as it was and
// no request is made, so ShowInterstitial and FetchAndCheckRewardedAd do not start loads of their
// own. No rewarded ad is requested here; FetchAndCheckRewardedAd asks for one on demand.
void AdsManager::OnInitialized(const std::vector<kits::AdapterStatus>& statuses) {
    bool anyReady = false;
    for (const kits::AdapterStatus& adapter : statuses) {
        if (adapter.state == kits::AdapterState::NotReady) {
            log().LogError("Adapter: " + adapter.name + " not ready.");
        } else if (adapter.state == kits::AdapterState::Ready) {
            log().LogError("Adapter: " + adapter.name + " is initialized.");
            anyReady = true;
        }
    }
    if (!anyReady) return;
    isAdmobInitialized = true;
    RequestAdmobInterstitial();
    if (usingBannerAd) Invoke("RequestAdmobBanner", kBannerRequestDelay);
    if (usingMREC) Invoke("RequestAdmobMREC", kMrecRequestDelay);
    Invoke("RequestAppOpenAd", kAppOpenRequestDelay);
}

void AdsManager::LateUpdate() {
    // exchange reads and clears the flag in one step, so a reward reported from another thread is
    // paid once and is not lost between a read and a separate write. Paying here keeps GetReward
    // on the engine's own update.
    if (m_userGrantedReward->exchange(false)) GetReward();
}

// ---- links --------------------------------------------------------------------------------------

void AdsManager::PrivacyPolicy() {
    StoreLinks::OpenPrivacyPolicy(engine(), selectStore);
}

void AdsManager::MoreGames() {
    StoreLinks::OpenMoreGames(engine(), selectStore);
}

void AdsManager::RateUs() {
    // Does nothing on platforms other than Android.
    if (engine().platform().platform == engine::RuntimePlatform::Android) StoreLinks::OpenAppDetails(engine());
}

// ---- banner and medium rectangle ----------------------------------------------------------------

void AdsManager::ShowBanner() {
    // The wish is recorded even when no view exists, because the load finishes later and
    // OnBannerLoaded then decides by this flag whether the banner stays visible.
    isBannerShowing = true;
    if (bannerView)
        bannerView->Show();
    else
        RequestAdmobBanner();
}

void AdsManager::HideBanner() {
    // Hiding keeps the loaded view, so ShowBanner can bring it back without a new request.
    isBannerShowing = false;
    if (bannerView) bannerView->Hide();
}

void AdsManager::ShowMREC() {
    // Unlike ShowBanner, this starts no load when there is no view. The flag is kept, and
    // OnMrecLoaded leaves the rectangle visible when a load completes.
    isMRECShowing = true;
    if (bannerMREC) bannerMREC->Show();
}

void AdsManager::HideMREC() {
    isMRECShowing = false;
    if (bannerMREC) bannerMREC->Hide();
}

void AdsManager::RequestAdmobBanner() {
    // The old view is dropped even when there is no network, so a repeated request does not leave
    // two banners behind.
    Drop(bannerView);
    kits::AdNetwork* network = Network();
    if (network == nullptr) return;
    // The adaptive size is computed from the current screen width at each request; a later change
    // of resolution takes effect with the next one.
    const kits::AdSize size = isUsingAdaptiveBanner
                                  ? kits::AdSize::AnchoredAdaptive(engine().platform().currentResolution().width)
                                  : kits::AdSize::Banner();
    bannerView = network->CreateBannerView(admobBannerID, size, selectAdmobAdPosition);
    bannerView->LoadAd();
    ListenToAdEvents();
}

void AdsManager::RequestAdmobMREC() {
    Drop(bannerMREC);
    kits::AdNetwork* network = Network();
    if (network == nullptr) return;
    bannerMREC = network->CreateBannerView(admobBannerMRECID, kits::AdSize::MediumRectangle(), MRECBannerPosition);
    bannerMREC->LoadAd();
    ListenToAdEventsmrec();
}

void AdsManager::ListenToAdEvents() {
    // The listener belongs to the view, so a shared pointer captured in it would keep the view
    // alive through itself. The weak pointer locks to null once the view is gone, and the handlers
    // ignore null.
    std::weak_ptr<kits::BannerView> weak = bannerView;
    kits::BannerView::Listener listener;
    listener.onAdLoaded = [post = MainThread(), weak] {
        post([weak](AdsManager& m) { m.OnBannerLoaded(weak.lock()); });
    };
    listener.onAdFailedToLoad = [post = MainThread(), weak](const kits::LoadError&) {
        post([weak](AdsManager& m) { m.OnBannerFailed(weak.lock()); });
    };
    bannerView->SetListener(std::move(listener));
}

void AdsManager::ListenToAdEventsmrec() {
    std::weak_ptr<kits::BannerView> weak = bannerMREC;
    kits::BannerView::Listener listener;
    listener.onAdLoaded = [post = MainThread(), weak] {
        post([weak](AdsManager& m) { m.OnMrecLoaded(weak.lock()); });
    };
    listener.onAdFailedToLoad = [post = MainThread(), weak](const kits::LoadError&) {
        post([weak](AdsManager& m) { m.OnMrecFailed(weak.lock()); });
    };
    bannerMREC->SetListener(std::move(listener));
}

void AdsManager::OnBannerLoaded(std::shared_ptr<kits::BannerView> view) {
    // The null test matters as well as the comparison: after a drop both pointers could be null
    // and would compare equal.
    if (!view || view != bannerView) return;  // an event of a view that was replaced meanwhile
    bannerRefreshMultiplier = 1;
    if (!isBannerShowing && bannerView) bannerView->Hide();
}

void AdsManager::OnBannerFailed(std::shared_ptr<kits::BannerView> view) {
    if (!view || view != bannerView) return;
    // The failed view is dropped before the retry is scheduled, so a ShowBanner call during the
    // wait finds no view and requests a new one at once.
    Drop(bannerView);
    RetryAfterFailure(bannerRefreshMultiplier, "RequestAdmobBanner");
}

void AdsManager::OnMrecLoaded(std::shared_ptr<kits::BannerView> view) {
    if (!view || view != bannerMREC) return;
    mrecRefreshMultiplier = 1;
    // A rectangle that loads while HideMREC is the latest wish is hidden but kept for ShowMREC.
    if (bannerMREC && !isMRECShowing) bannerMREC->Hide();
}

void AdsManager::OnMrecFailed(std::shared_ptr<kits::BannerView> view) {
    if (!view || view != bannerMREC) return;
    Drop(bannerMREC);
    RetryAfterFailure(mrecRefreshMultiplier, "RequestAdmobMREC");
}

// ---- interstitial and app-open ad ---------------------------------------------------------------

bool AdsManager::IsInterstitialReady() const {
    return interstitial && interstitial->CanShowAd();
}

bool AdsManager::IsAdAvailableAppOpen() const {
    return appOpenAd && appOpenAd->CanShowAd();
}

// Asks for an interstitial unless one is ready, loading or on screen, so it can be called freely.
// An ad that can no longer be shown passes these tests and is dropped before the new load.
void AdsManager::RequestAdmobInterstitial() {
    // One on screen is never dropped for a new one: its closing asks for the next.
    if (IsInterstitialReady() || isInterstitial1Loading || (interstitial && interstitial->showing())) return;
    Drop(interstitial);
    kits::AdNetwork* network = Network();
    if (network == nullptr) return;
    // Set before Load and cleared by OnInterstitialLoaded on success and failure alike; if it
    // stayed true, every later request would return early.
    isInterstitial1Loading = true;
    network->Load(kits::AdFormat::Interstitial, admobInterstitialID1,
                  [post = MainThread()](std::shared_ptr<kits::FullScreenAd> ad, std::optional<kits::LoadError> error) {
                      post([ad, error](AdsManager& m) { m.OnInterstitialLoaded(ad, error); });
                  });
}

// A failed load schedules a retry, which finds the loading flag already cleared. A successful one
// replaces the current interstitial, attaches the listener and resets the backoff counter.
void AdsManager::OnInterstitialLoaded(std::shared_ptr<kits::FullScreenAd> ad, std::optional<kits::LoadError>) {
    if (!ad) {
        RetryAfterFailure(interstitialRefreshMultiplier, "RequestAdmobInterstitial");
        isInterstitial1Loading = false;
        return;
    }
    isInterstitial1Loading = false;
    CancelInvoke("RequestAdmobInterstitial");  // a retry still pending from an earlier failure
    Drop(interstitial);
    interstitial = ad;
    std::weak_ptr<kits::FullScreenAd> weak = ad;
    kits::FullScreenAd::Listener listener;
    listener.onFullScreenClosed = [post = MainThread(), weak] {
        post([weak](AdsManager& m) { m.OnInterstitialEnded(weak.lock()); });
    };
    listener.onFullScreenFailedToShow = [post = MainThread(), weak](const std::string&) {
        post([weak](AdsManager& m) { m.OnInterstitialEnded(weak.lock()); });
    };
    interstitial->SetListener(std::move(listener));
    interstitialRefreshMultiplier = 1;
}

// Handles both a normal close and a failure to show. Should both events arrive for one ad, the
// second no longer matches the interstitial field and is ignored.
void AdsManager::OnInterstitialEnded(std::shared_ptr<kits::FullScreenAd> ad) {
    if (!ad || ad != interstitial) return;
    // Dropped before the next request, because RequestAdmobInterstitial returns early while the
    // field holds an ad that is ready or on screen.
    Drop(interstitial);
    SetActive(loadingAdPanel, false);
    RequestAdmobInterstitial();
    StartCoroutine(PermitAppOpenAdShow());
}

// Tells whether a full-screen ad other than `except` is up. The showing() state of the three ads
// is asked first; isShowingAd then adds what the app-open ad's own events reported, unless that ad
// is the excepted one.
bool AdsManager::FullScreenAdShowing(const kits::FullScreenAd* except) const {
    for (const auto* ad : {interstitial.get(), rewardedAd.get(), appOpenAd.get()})
        if (ad != nullptr && ad != except && ad->showing()) return true;
    return isShowingAd && appOpenAd.get() != except;
}

void AdsManager::ShowInterstitial() {
    if (FullScreenAdShowing()) return;  // no break for an interstitial while the player watches an ad
    if (IsInterstitialReady()) {
        SetActive(loadingAdPanel, true);
        StartCoroutine(ShowingInterstitial());
    } else if (isAdmobInitialized) {
        // Nothing is shown for this call; the load only prepares an ad for a later one.
        RequestAdmobInterstitial();
    }
}

engine::Routine AdsManager::ShowingInterstitial() {
    co_await engine::WaitForSecondsRealtime(kInterstitialWait);
    // The same test as in ShowInterstitial is repeated because a rewarded or app-open ad may have
    // opened during the one-second wait. The interstitial itself is excepted, so its own state
    // does not cancel its show.
    if (FullScreenAdShowing(interstitial.get())) {
        // Another ad went up during the wait: this break is skipped and the interstitial kept.
        SetActive(loadingAdPanel, false);
        co_return;
    }
    // Withdrawn before Show, so that a return to the foreground around this ad does not open an
    // app-open ad. OnInterstitialEnded starts the coroutine that gives the permission back.
    showAppOpenAd = false;
    // Readiness is checked again because the ad may have been dropped or become unshowable during
    // the wait; the player then sees the short notice instead.
    if (IsInterstitialReady()) {
        interstitial->Show();  // the loading panel stays up behind it until it closes
    } else {
        SetActive(loadingAdPanel, false);
        StartCoroutine(HideNoAdPanel());
    }
}

// Gives the permission back only after 3 seconds, so a foreground event that arrives just after an
// ad has closed shows nothing.
engine::Routine AdsManager::PermitAppOpenAdShow() {
    co_await engine::WaitForSeconds(kAppOpenPermitDelay);
    showAppOpenAd = true;
}

// There is no loading flag here, so two loads can overlap; OnAppOpenLoaded keeps the later result.
// A loaded ad that has not been shown is dropped in favour of the new request.
void AdsManager::RequestAppOpenAd() {
    if (appOpenAd && appOpenAd->showing()) return;  // its closing asks for the next
    Drop(appOpenAd);
    kits::AdNetwork* network = Network();
    if (network == nullptr) return;
    network->Load(
        kits::AdFormat::AppOpen, admobAppOpenAdID,
        [post = MainThread()](std::shared_ptr<kits::FullScreenAd> ad, std::optional<kits::LoadError> error) {
            post([ad, error](AdsManager& m) { m.OnAppOpenLoaded(ad, error); });
        },
        appOpenAdOrientation);
}

void AdsManager::OnAppOpenLoaded(std::shared_ptr<kits::FullScreenAd> ad, std::optional<kits::LoadError>) {
    if (!ad) {
        // A failure leaves the current app-open ad alone and only schedules another request.
        RetryAfterFailure(appopenRefreshMultiplier, "RequestAppOpenAd");
        return;
    }
    Drop(appOpenAd);  // two loads in flight: the later ad replaces the earlier one
    appOpenAd = ad;
    std::weak_ptr<kits::FullScreenAd> weak = ad;
    kits::FullScreenAd::Listener listener;
    listener.onFullScreenOpened = [post = MainThread(), weak] {
        post([weak](AdsManager& m) { m.OnAppOpenOpened(weak.lock()); });
    };
    listener.onFullScreenClosed = [post = MainThread(), weak] {
        post([weak](AdsManager& m) { m.OnAppOpenClosed(weak.lock()); });
    };
    listener.onFullScreenFailedToShow = [post = MainThread(), weak](const std::string&) {
        post([weak](AdsManager& m) { m.OnAppOpenFailedToShow(weak.lock()); });
    };
    appOpenAd->SetListener(std::move(listener));
    appopenRefreshMultiplier = 1;
}

void AdsManager::OnAppOpenOpened(std::shared_ptr<kits::FullScreenAd> ad) {
    // The flag follows the opened event, not the call to Show, and an event from a replaced ad
    // does not set it.
    if (ad && ad == appOpenAd) isShowingAd = true;
}

void AdsManager::OnAppOpenClosed(std::shared_ptr<kits::FullScreenAd> ad) {
    if (!ad || ad != appOpenAd) return;
    // Dropped before the request, as RequestAppOpenAd returns early while the held ad is still
    // showing.
    Drop(appOpenAd);
    isShowingAd = false;
    RequestAppOpenAd();
    StartCoroutine(PermitAppOpenAdShow());
}

void AdsManager::OnAppOpenFailedToShow(std::shared_ptr<kits::FullScreenAd> ad) {
    if (!ad || ad != appOpenAd) return;
    Drop(appOpenAd);
    RequestAppOpenAd();
}

void AdsManager::OnAppStateChanged(kits::AppState state) {
    if (state == kits::AppState::Foreground && IsAdAvailableAppOpen()) ShowAdIfAvailable();
}

void AdsManager::ShowAdIfAvailable() {
    // Needs all three: permission not withdrawn by another ad, no app-open ad already up, and a
    // loaded one that can be shown.
    if (showAppOpenAd && !isShowingAd && IsAdAvailableAppOpen()) appOpenAd->Show();
}

// ---- rewarded ad --------------------------------------------------------------------------------

bool AdsManager::IsRewardedAvailable() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

void AdsManager::RequestAdmobRewardedAd() {
    // The ad being watched is never dropped for a new one: its closing asks for the next.
    if (IsRewardedAvailable() || (rewardedAd && rewardedAd->showing())) return;
    // Read by FetchAndCheckRewardedAd, which ignores a tap while a load is running. It is cleared
    // when the load answers, and below when there is no network to answer.
    isLoadingRewarded = true;
    Drop(rewardedAd);
    kits::AdNetwork* network = Network();
    if (network == nullptr) {
        isLoadingRewarded = false;
        return;
    }
    network->Load(kits::AdFormat::Rewarded, admobRewardedID,
                  [post = MainThread()](std::shared_ptr<kits::FullScreenAd> ad, std::optional<kits::LoadError> error) {
                      post([ad, error](AdsManager& m) { m.OnRewardedLoaded(ad, error); });
                  });
}

void AdsManager::OnRewardedLoaded(std::shared_ptr<kits::FullScreenAd> ad, std::optional<kits::LoadError>) {
    if (!ad) {
        RetryAfterFailure(rewardedRefreshMultiplier, "RequestAdmobRewardedAd");
        isLoadingRewarded = false;
        return;
    }
    isLoadingRewarded = false;
    CancelInvoke("RequestAdmobRewardedAd");  // a retry still pending from an earlier failure
    Drop(rewardedAd);
    rewardedAd = ad;
    std::weak_ptr<kits::FullScreenAd> weak = ad;
    kits::FullScreenAd::Listener listener;
    listener.onFullScreenClosed = [post = MainThread(), weak] {
        post([weak](AdsManager& m) { m.OnRewardedClosed(weak.lock()); });
    };
    rewardedAd->SetListener(std::move(listener));
    rewardedRefreshMultiplier = 1;
}

void AdsManager::OnRewardedClosed(std::shared_ptr<kits::FullScreenAd> ad) {
    if (!ad || ad != rewardedAd) return;
    // Dropped first so that the request below does not take the watched ad for one still
    // available. The reward does not depend on this ad object: it travels through the shared flag
    // set in ShowRewardedAd.
    Drop(rewardedAd);
    RequestAdmobRewardedAd();
    SetActive(loadingAdPanel, false);
}

// Shows a loaded ad at once. Otherwise it puts up the loading panel, requests an ad if the network
// is initialised, and lets Wait5SecondsForRewardedAd decide what the player gets. The wait runs
// even without a request, so the panel is taken down again.
void AdsManager::FetchAndCheckRewardedAd(const std::string& rewardID) {
    if (FullScreenAdShowing()) return;  // nothing under a full-screen ad can be tapped
    if (IsRewardedAvailable()) {
        ShowRewardedAd(rewardID);
        return;
    }
    if (isLoadingRewarded) return;
    SetActive(loadingAdPanel, true);
    if (isAdmobInitialized) RequestAdmobRewardedAd();
    StartCoroutine(Wait5SecondsForRewardedAd(rewardID));
}

// The id is taken by value because the coroutine resumes after the caller's string may be gone.
engine::Routine AdsManager::Wait5SecondsForRewardedAd(std::string rewardId) {
    // A snapshot to recognise an answered request: if it was 4 and reads 5 after the wait, an ad
    // has been shown meanwhile and this coroutine must not show a second one.
    const uint64_t shownBefore = m_rewardedShows;
    co_await engine::WaitForSeconds(kRewardedWait);
    SetActive(loadingAdPanel, false);
    // Asked again meanwhile, the player already got an ad: this request is answered.
    if (m_rewardedShows != shownBefore) co_return;
    if (!IsRewardedAvailable()) {
        StartCoroutine(HideNoAdPanel());
        co_return;
    }
    // An interstitial that opened meanwhile is seen to its end first; then the ad the player asked for.
    while (FullScreenAdShowing()) co_await engine::NextFrame();
    // Both conditions are tested again, since waiting for the other ad to finish may have taken
    // many frames.
    if (m_rewardedShows == shownBefore && IsRewardedAvailable()) ShowRewardedAd(rewardId);
}

engine::Routine AdsManager::HideNoAdPanel() {
    SetActive(noAdAvailablePanel, true);
    co_await engine::WaitForSeconds(kNoAdNoticeSeconds);
    SetActive(noAdAvailablePanel, false);
}

void AdsManager::ShowRewardedAd(const std::string& rewardId) {
    // Kept until LateUpdate calls GetReward, which chooses the reward by this string.
    sName = rewardId;
    if (!IsRewardedAvailable()) {
        StartCoroutine(PermitAppOpenAdShow());
        return;
    }
    showAppOpenAd = false;
    // Tells any waiting Wait5SecondsForRewardedAd that the player has been given an ad.
    ++m_rewardedShows;
    // One watched ad pays once, however often the network reports its reward.
    auto reported = std::make_shared<std::atomic<bool>>(false);
    // The callback holds only shared flags and no pointer to the controller, so it stays valid on
    // another thread or after the controller is destroyed. The first report finds `reported` false
    // and grants; a second finds it true and does nothing.
    rewardedAd->Show([granted = m_userGrantedReward, reported](const kits::AdReward&) {
        if (!reported->exchange(true)) granted->store(true);
    });
}

// Pays the reward named by sName; an id that matches no branch pays nothing. The popup and the
// game or menu manager are each optional, and a branch carries on without the one that is absent.
// Each branch sets the time scale to 1, so the game runs again if it was paused for the offer.
void AdsManager::GetReward() {
    auto* popup = dynamic_cast<RewardPopup*>(engine().FindComponentByType("RewardPopup"));
    if (sName == "DoubleCoins") {
        time().SetTimeScale(1);
        if (GameMngr* gm = GameMngr::instance.Get()) gm->EarnedDoubleCoins();
        if (popup != nullptr) popup->doubleGetRewardme();
    } else if (sName == "Coins200") {
        time().SetTimeScale(1);
        if (MenuMngr* menu = MenuMngr::instance.Get()) menu->AddMoney(200);
        if (popup != nullptr) popup->GetRewardme();
    } else if (sName == "Coins200gameplay") {
        // Despite its id, this branch adds no coins: it fills the tank to the vehicle's own
        // capacity and starts the engine again.
        time().SetTimeScale(1);
        if (GameMngr* gm = GameMngr::instance.Get()) {
            gm->CloseFuelOffers();  // the local offer too, opened while the ad was on screen
            kits::VehicleController* vehicle =
                gm->playerClone ? gm->playerClone->GetComponent<kits::VehicleController>() : nullptr;
            if (vehicle != nullptr) vehicle->fuelTank = vehicle->fuelTankCapacity;
            if (engine::Image* gauge = gm->fuelGuage.Get()) gauge->SetFillAmount(100);
            if (vehicle != nullptr) {
                vehicle->StartEngine();
                vehicle->engineRunning = true;
            }
        }
        if (popup != nullptr) popup->fuelfillme();
        log().LogError("fUEL fILLL COMPLETE");
    }
}

// ---- bindings -----------------------------------------------------------------------------------

namespace {

/// An ad object field reads as present (yes) or none.
template <typename Present>
engine::FieldBinding AdObject(Present present) {
    // Only presence is exposed, not the ad itself: true while the pointer is set, an empty Value
    // otherwise. The cast relies on the binding being used for AdsManager alone.
    engine::FieldBinding b;
    b.get = [present](engine::Component& c) -> engine::Value {
        if (present(static_cast<AdsManager&>(c))) return true;
        return engine::Value{};
    };
    return b;
}

}  // namespace

// The request names passed to Invoke and CancelInvoke elsewhere in this class are registered here
// as operations under the same spelling; rename both together.
void AdsManager::Bind(engine::BindingRegistry& r) {
    using M = AdsManager;
    r.Type<AdsManager>()
        .Field("admobBannerID", &M::admobBannerID)
        .Field("admobBannerMRECID", &M::admobBannerMRECID)
        .Field("admobInterstitialID1", &M::admobInterstitialID1)
        .Field("admobAppOpenAdID", &M::admobAppOpenAdID)
        .Field("admobRewardedID", &M::admobRewardedID)
        .Field("selectStore", &M::selectStore)
        .Field("usingBannerAd", &M::usingBannerAd)
        .Field("usingMREC", &M::usingMREC)
        .Field("isUsingAdaptiveBanner", &M::isUsingAdaptiveBanner)
        .Field("selectAdmobAdPosition", &M::selectAdmobAdPosition)
        .Field("MRECBannerPosition", &M::MRECBannerPosition)
        .Field("loadingAdPanel", &M::loadingAdPanel)
        .Field("noAdAvailablePanel", &M::noAdAvailablePanel)
        .StaticField("instance", &M::instance)
        .Field("isAdmobInitialized", &M::isAdmobInitialized)
        .Field("appOpenAdOrientation", &M::appOpenAdOrientation)
        .Custom("bannerView", AdObject([](M& m) { return static_cast<bool>(m.bannerView); }))
        .Custom("bannerMREC", AdObject([](M& m) { return static_cast<bool>(m.bannerMREC); }))
        .Custom("interstitial", AdObject([](M& m) { return static_cast<bool>(m.interstitial); }))
        .Custom("appOpenAd", AdObject([](M& m) { return static_cast<bool>(m.appOpenAd); }))
        .Custom("rewardedAd", AdObject([](M& m) { return static_cast<bool>(m.rewardedAd); }))
        .Field("isBannerShowing", &M::isBannerShowing)
        .Field("isMRECShowing", &M::isMRECShowing)
        .Field("isInterstitial1Loading", &M::isInterstitial1Loading)
        .Field("isLoadingRewarded", &M::isLoadingRewarded)
        .Field("showAppOpenAd", &M::showAppOpenAd)
        .Field("isShowingAd", &M::isShowingAd)
        .Field("bannerRefreshMultiplier", &M::bannerRefreshMultiplier)
        .Field("mrecRefreshMultiplier", &M::mrecRefreshMultiplier)
        .Field("interstitialRefreshMultiplier", &M::interstitialRefreshMultiplier)
        .Field("rewardedRefreshMultiplier", &M::rewardedRefreshMultiplier)
        .Field("appopenRefreshMultiplier", &M::appopenRefreshMultiplier)
        .Field("sName", &M::sName)
        .Getter<M>("userGrantedReward", [](M& m) { return m.userGranted(); })
        .Getter<M>("IsAdAvailableAppOpen", [](M& m) { return m.IsAdAvailableAppOpen(); })
        .Op("PrivacyPolicy", &M::PrivacyPolicy)
        .Op("MoreGames", &M::MoreGames)
        .Op("RateUs", &M::RateUs)
        .Op("ShowBanner", &M::ShowBanner)
        .Op("HideBanner", &M::HideBanner)
        .Op("ShowMREC", &M::ShowMREC)
        .Op("HideMREC", &M::HideMREC)
        .Op("RequestAdmobBanner", &M::RequestAdmobBanner)
        .Op("RequestAdmobMREC", &M::RequestAdmobMREC)
        .Op("ShowInterstitial", &M::ShowInterstitial)
        .Getter<M>("IsInterstitialReady", [](M& m) { return m.IsInterstitialReady(); })
        .Op("RequestAdmobInterstitial", &M::RequestAdmobInterstitial)
        .Op("RequestAppOpenAd", &M::RequestAppOpenAd)
        .Op("FetchAndCheckRewardedAd", &M::FetchAndCheckRewardedAd)
        .Getter<M>("IsRewardedAvailable", [](M& m) { return m.IsRewardedAvailable(); })
        .Op("RequestAdmobRewardedAd", &M::RequestAdmobRewardedAd)
        .Op("GetReward", &M::GetReward);
}

}  // namespace game
