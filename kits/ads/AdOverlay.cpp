/*
 * Draws the simulated network's ads as plain labelled boxes over the game. Awake builds a banner
 * box, a medium rectangle box and a full-screen panel once, all hidden; LateUpdate then asks
 * AdNetwork what is up and shows, places or hides them to match. The network decides what is
 * showing, and the overlay only copies it. A tap on the close button comes back through CloseAd,
 * which has the network finish the ad.
 */
#include "kits/ads/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScreenOverlay.h"
#include "kits/ads/AdNetwork.h"

namespace kits {

// Gives x from 0 at the left to 1 at the right and y from 0 at the bottom to 1 at the top, so
// TopRight is {1, 1}.
glm::vec2 AdOverlay::Anchor(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return {0.5f, 1};
        case AdPosition::Bottom: return {0.5f, 0};
        case AdPosition::TopLeft: return {0, 1};
        case AdPosition::TopRight: return {1, 1};
        case AdPosition::BottomLeft: return {0, 0};
        case AdPosition::BottomRight: return {1, 0};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets the
    // compiler warn when a new position isn't handled.
    return {0.5f, 0.5f};
}

namespace {
// The test creatives' slate blue: plainly not the game's own interface.
constexpr glm::vec4 kTestAdColour{0.12f, 0.33f, 0.45f, 1.0f};
}  // namespace

// Builds a hidden, captioned box. The centred pin and the size are only starting values: Mirror
// replaces them with the view's own position and size before it shows the box.
engine::GameObject& AdOverlay::Box(const char* name, const char* caption, glm::vec2 size) {
    engine::GameObject& box = gameObject().CreateChild(name);
    engine::Image& face = box.AddComponent<engine::Image>();
    face.sprite = "test_ad";
    face.color = kTestAdColour;  // a plain labelled box, drawn in this colour
    box.AddComponent<engine::RectLayout>().Pin({0.5f, 0.5f}, size);
    engine::GameObject& label = box.CreateChild("Caption");
    engine::Text& text = label.AddComponent<engine::Text>();
    text.text = caption;
    // Readable on a phone: 2.5 mm at the smallest canvas scale a dense screen gets.
    text.fontSize = 22;
    box.SetActive(false);
    return box;
}

void AdOverlay::Awake() {
    // The network's views lie over the game, and the game keeps its buttons out of the banner's strip.
    if (gameObject().GetComponent<engine::ScreenOverlay>() == nullptr) gameObject().AddComponent<engine::ScreenOverlay>();
    bannerBox = Box("BannerAd", "Test Ad - banner", {320, 50});
    bannerBox->AddComponent<engine::ScreenOverlay>().reservesEdge = true;
    mrecBox = Box("MrecAd", "Test Ad - 300 x 250", {300, 250});
    mrecBox->AddComponent<engine::ScreenOverlay>().reservesEdge = true;

    engine::GameObject& full = gameObject().CreateChild("FullScreenAd");
    engine::Image& creative = full.AddComponent<engine::Image>();
    creative.sprite = "test_ad_full";
    creative.color = kTestAdColour;
    auto& cover = full.AddComponent<engine::RectLayout>();
    // Anchors at opposite corners with no extra size stretch the panel over its whole parent,
    // whatever the canvas measures.
    cover.anchorMin = {0, 0};
    cover.anchorMax = {1, 1};
    cover.sizeDelta = {0, 0};
    engine::GameObject& title = full.CreateChild("Title");
    engine::Text& titleText = title.AddComponent<engine::Text>();
    titleText.text = "Test Ad";
    titleText.fontSize = 72;
    title.AddComponent<engine::RectLayout>().Pin({0.5f, 0.6f}, {700, 120});
    engine::GameObject& count = full.CreateChild("Countdown");
    countdown = count.AddComponent<engine::Text>();
    count.AddComponent<engine::RectLayout>().Pin({0.5f, 0.42f}, {700, 60});
    engine::GameObject& close = full.CreateChild("CloseAdButton");
    closeButton = close.AddComponent<engine::Button>();
    // The listener is given as a name, which must stay equal to the operation registered in Bind;
    // rename both together.
    closeButton->AddListener(engine::Handle<engine::Component>(this), "CloseAd");
    engine::Text& x = close.CreateChild("Label").AddComponent<engine::Text>();
    x.text.assign(1, 'X');  // not = "X": GCC 12 warns falsely on a one-letter literal at -O3
    x.fontSize = 40;
    close.AddComponent<engine::RectLayout>().Pin({1, 1}, {72, 72}, {-24, -24}, {1, 1});
    full.SetActive(false);
    fullScreen = full;
}

void AdOverlay::Mirror(engine::GameObject* box, AdFormat format) {
    AdNetwork* network = engine().FindSystem<AdNetwork>();
    // With no network there is nothing to copy, and the box stays as it was, hidden since Awake.
    if (box == nullptr || network == nullptr) return;
    // Takes the first visible view of the format, so two visible banners still appear as one box.
    // The layout is set again on each call, which lets the box follow a view whose position or
    // size differs from the last one.
    if (const BannerView* view = network->VisibleView(format)) {
        if (auto* layout = box->GetComponent<engine::RectLayout>()) {
            const glm::vec2 anchor = Anchor(view->position());
            // The width is capped at 1280 while the height is used as it is: a view 1600 wide gets
            // 1280, one of 320 keeps 320.
            layout->Pin(anchor, {static_cast<float>(std::min(view->size().width, 1280)),
                                 static_cast<float>(view->size().height)},
                        {0, 0}, anchor);
        }
        box->SetActive(true);
        return;
    }
    box->SetActive(false);
}

void AdOverlay::LateUpdate() {
    AdNetwork* network = engine().FindSystem<AdNetwork>();
    const FullScreenAd* ad = network != nullptr ? network->onScreen() : nullptr;
    // A full-screen ad covers the banner views as it covers the game.
    if (ad == nullptr) {
        Mirror(bannerBox.Get(), AdFormat::Banner);
        Mirror(mrecBox.Get(), AdFormat::MediumRectangle);
    } else {
        for (engine::GameObject* box : {bannerBox.Get(), mrecBox.Get()})
            if (box != nullptr) box->SetActive(false);
    }
    if (engine::GameObject* full = fullScreen.Get()) full->SetActive(ad != nullptr);
    if (ad == nullptr) return;
    // The seconds are rounded up, so 4.2 s left reads as 5 and the text never shows 0 while the
    // button is still locked. Text and button test the same value, so the hint to tap X appears in
    // the frame that enables the button.
    const double left = ad->countdownLeft();
    if (engine::Text* text = countdown.Get())
        text->text = left > 0 ? std::string(AdFormatName(ad->format())) + " - can close in " +
                                    std::to_string(static_cast<int>(std::ceil(left))) + " s"
                              : std::string(AdFormatName(ad->format())) + " - tap X to close";
    if (engine::Button* button = closeButton.Get()) button->interactable = left <= 0;
}

void AdOverlay::CloseAd() {
    AdNetwork* network = engine().FindSystem<AdNetwork>();
    const FullScreenAd* ad = network != nullptr ? network->onScreen() : nullptr;
    // CloseAd can also be called by name, past the button's interactable flag, so the countdown is
    // checked again here. The ad is ended as watched, not merely closed, because the viewer has
    // sat through the countdown; a rewarded ad closed the other way would miss that step.
    if (ad != nullptr && ad->countdownLeft() <= 0) network->WatchOnScreen();
}

void AdOverlay::Bind(engine::BindingRegistry& r) {
    // The handles are filled by Awake, so they refer to the overlay's parts only once it has run.
    r.Type<AdOverlay>()
        .Field("bannerBox", &AdOverlay::bannerBox)
        .Field("mrecBox", &AdOverlay::mrecBox)
        .Field("fullScreen", &AdOverlay::fullScreen)
        .Field("countdown", &AdOverlay::countdown)
        .Field("closeButton", &AdOverlay::closeButton)
        .Op("CloseAd", &AdOverlay::CloseAd);
}

}  // namespace kits
