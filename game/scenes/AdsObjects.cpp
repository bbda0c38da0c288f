#include "game/scenes/AdsObjects.h"

#include "engine/scene/Scene.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/ScreenOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardPopup.h"
#include "game/scenes/SceneKit.h"
#include "kits/ads/AdOverlay.h"

namespace game::scenes {

namespace {

/// Test ad units of the simulated network: a development build never asks for a real ad.
constexpr const char* kBannerUnit = "sim-banner-0001";
constexpr const char* kMrecUnit = "sim-mrec-0001";
constexpr const char* kInterstitialUnit = "sim-interstitial-0001";
constexpr const char* kAppOpenUnit = "sim-appopen-0001";
constexpr const char* kRewardedUnit = "sim-rewarded-0001";

/// Makes `panel` a card over everything the game shows, modal panels included (a result panel the
/// player asked for the ad from), on a veil that holds taps while it is up.
engine::GameObject& OverAll(engine::GameObject& panel) {
    panel.AddComponent<engine::ScreenOverlay>();
    panel.AddComponent<engine::ModalPanel>();
    return panel;
}

/// A notice panel in the middle of the screen (laid out as a panel, on a backdrop), over every other
/// panel; the full-screen ad itself covers the rest once it shows.
engine::GameObject& Notice(engine::GameObject& parent, const char* name, const char* message) {
    engine::GameObject& panel = OverAll(Panel(parent, name, false));
    Label(panel, "Message", message);
    return panel;
}

}  // namespace

void AddAdsManager(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateObject("AdsManager");
    AdsManager& ads = root.AddComponent<AdsManager>();
    ads.admobBannerID = kBannerUnit;
    ads.admobBannerMRECID = kMrecUnit;
    ads.admobInterstitialID1 = kInterstitialUnit;
    ads.admobAppOpenAdID = kAppOpenUnit;
    ads.admobRewardedID = kRewardedUnit;
    ads.selectStore = StoreLinks::kBuildStore;
    ads.usingBannerAd = true;
    ads.usingMREC = true;
    ads.isUsingAdaptiveBanner = false;
    ads.selectAdmobAdPosition = kits::AdPosition::Top;
    ads.MRECBannerPosition = kits::AdPosition::BottomLeft;

    engine::GameObject& canvas = Child(root, "AdsCanvas");
    ads.loadingAdPanel = Notice(canvas, "LoadingAdPanel", "Loading ad...");
    ads.noAdAvailablePanel = Notice(canvas, "NoAdAvailablePanel", "No ad available right now");

    // What the ad network has on screen, drawn over the game; the reward popup comes above it.
    Child(canvas, "AdOverlay").AddComponent<kits::AdOverlay>();

    engine::GameObject& popupObject = Panel(canvas, "RewardPopup");
    RewardPopup& popup = popupObject.AddComponent<RewardPopup>();
    engine::GameObject& panel = OverAll(Panel(popupObject, "PopupPanel", false));
    popup.PopupPanel = panel;
    popup.Popuptext = Label(panel, "Popuptext");
    ButtonTo(panel, "CloseButton", "Close", popup, "popupclose");
}

}  // namespace game::scenes
