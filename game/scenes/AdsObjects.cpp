#include "game/scenes/AdsObjects.h"

#include "engine/scene/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardPopup.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

namespace {

/// Test ad units of the simulated network: a development build never asks for a real ad.
constexpr const char* kBannerUnit = "sim-banner-0001";
constexpr const char* kMrecUnit = "sim-mrec-0001";
constexpr const char* kInterstitialUnit = "sim-interstitial-0001";
constexpr const char* kAppOpenUnit = "sim-appopen-0001";
constexpr const char* kRewardedUnit = "sim-rewarded-0001";

/// A notice box in the middle of the screen; the full-screen ad itself covers the rest.
engine::GameObject& Notice(engine::GameObject& parent, const char* name, const char* message) {
    engine::GameObject& panel = Child(parent, name, false);
    Place(panel, {0.5f, 0.5f}, {560, 120});
    Place(Label(panel, "Message", message).gameObject(), {0.5f, 0.5f}, {520, 60});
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

    engine::GameObject& popupObject = Child(canvas, "RewardPopup");
    RewardPopup& popup = popupObject.AddComponent<RewardPopup>();
    engine::GameObject& panel = Child(popupObject, "PopupPanel", false);
    Place(panel, {0.5f, 0.5f}, {640, 300});
    popup.PopupPanel = panel;
    engine::Text& text = Label(panel, "Popuptext");
    Place(text.gameObject(), {0.5f, 0.6f}, {600, 80});
    popup.Popuptext = text;
    Place(ButtonTo(panel, "CloseButton", popup, "popupclose").gameObject(), {0.5f, 0}, {240, 64}, {0, 30});
}

}  // namespace game::scenes
